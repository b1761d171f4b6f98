/*
 * Reads, writes and edits JSON for the rest of the server, and replaces files on disk in one step.
 * The getters accept a value of whatever kind and answer with a fallback where the member does not
 * fit, so callers can read client input without checking it first. The setters share one helper
 * that keeps member names unique.
 */
#include "server/JsonText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace json_text {

// Text left over after the JSON value counts as an error too, so "{} x" is refused.
bool parse(const std::string& text, rapidjson::Document& out) {
    out.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !out.HasParseError();
}

bool saveAtomically(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    // O_TRUNC clears what an interrupted save may have left under the temporary name. Mode 0600
    // lets only the owner read a newly created file.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        engine::log("server: cannot write %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    bool ok = engine::FileUtils::writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    // close stands on the left so that it runs even when the write has failed, and the descriptor
    // is not leaked.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        engine::log("server: cannot save %s: %s", path.c_str(), std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool parseObjectFile(const std::string& path, rapidjson::Document& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), out) && out.IsObject();
}

std::string write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string quote(const std::string& text) {
    // Borrows the characters without copying, which holds because text outlives value.
    rapidjson::Value value(rapidjson::StringRef(text.data(), text.size()));
    return write(value);
}

std::string getString(const rapidjson::Value& object, const char* name,
                      const std::string& fallback) {
    if (!object.IsObject()) return fallback;
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return fallback;
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

int getInt(const rapidjson::Value& object, const char* name, int fallback) {
    if (!object.IsObject()) return fallback;
    auto it = object.FindMember(name);
    // Fractions, numbers outside the range of int and digits in quotes such as "5" all give the
    // fallback.
    if (it == object.MemberEnd() || !it->value.IsInt()) return fallback;
    return it->value.GetInt();
}

namespace {
// AddMember does not look for an existing name and would leave two members with the same one,
// hence the search first. The object must already be a JSON object, and the allocator the one its
// document uses.
void setMember(rapidjson::Value& object, const char* name, rapidjson::Value value,
               rapidjson::Document::AllocatorType& allocator) {
    auto it = object.FindMember(name);
    if (it != object.MemberEnd()) {
        it->value = std::move(value);
        return;
    }
    object.AddMember(rapidjson::Value(name, allocator), std::move(value), allocator);
}
}  // namespace

void setString(rapidjson::Value& object, const char* name, const std::string& value,
               rapidjson::Document::AllocatorType& allocator) {
    setMember(
        object, name,
        rapidjson::Value(value.data(), static_cast<rapidjson::SizeType>(value.size()), allocator),
        allocator);
}

void setInt(rapidjson::Value& object, const char* name, int value,
            rapidjson::Document::AllocatorType& allocator) {
    setMember(object, name, rapidjson::Value(value), allocator);
}

}  // namespace json_text
