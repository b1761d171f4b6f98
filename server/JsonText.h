#pragma once

#include <string>

#include <rapidjson/document.h>

// JSON reading and writing for the server. Input from clients is parsed
// iteratively, so deeply nested text cannot exhaust a worker's stack.
namespace json_text {

bool parse(const std::string& text, rapidjson::Document& out);
// The whole file at path as a JSON object; false when it cannot be read, is
// not JSON or is not an object.
bool parseObjectFile(const std::string& path, rapidjson::Document& out);
// Writes text to path through a temporary file beside it, synced and
// renamed over the old file, so a reader sees the old or the new whole.
// False (logged, the old file kept) when any step fails.
bool saveAtomically(const std::string& path, const std::string& text);
// Compact text of a value.
std::string write(const rapidjson::Value& value);
// The JSON string literal of a text ("a\"b" for a"b).
std::string quote(const std::string& text);
// A member as text or as int; the fallback when absent or of another kind.
std::string getString(const rapidjson::Value& object, const char* name,
                      const std::string& fallback = "");
int getInt(const rapidjson::Value& object, const char* name, int fallback = 0);
// Sets or replaces a member, copying name and value into the document.
void setString(rapidjson::Value& object, const char* name, const std::string& value,
               rapidjson::Document::AllocatorType& allocator);
void setInt(rapidjson::Value& object, const char* name, int value,
            rapidjson::Document::AllocatorType& allocator);

}  // namespace json_text
