/*
 * Builds request JSON from integer and string members plus named child arrays, and parses incoming
 * text behind a nesting check. On the way out, toString chooses the object or array form by type;
 * either form fills a rapidjson document through getJsonObject and getJsonArray and then
 * serialises it with write. On the way in, convertJson measures the depth of the raw text before
 * the parser sees it.
 */
#include "Classes/Utility/RkJsonData.h"

#include "engine/Log.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

// Copies the bytes into the allocator, so the value outlives text; the explicit size keeps
// embedded zero bytes.
rapidjson::Value textValue(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value value;
    value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
    return value;
}

// The deepest nesting of arrays and objects in text, counting brackets
// outside strings; stops counting once limit is passed.
int nestingDepth(const char* text, size_t length, int limit) {
    // For {"a":[1,{"b":2}]} depth goes 1, 2, 3 and the answer is 3. A stray closing bracket takes
    // depth below zero; the parser rejects such text.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < length && deepest <= limit; ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and brackets after it
            // stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

std::string RkJsonData::toString() const {
    switch (type) {
        case Object:
            return toStringByObject();
        case Array:
            return toStringByArray();
        default:
            return std::string();
    }
}

std::string RkJsonData::toStringByObject() const {
    rapidjson::Document document;
    rapidjson::Document::AllocatorType& allocator = document.GetAllocator();
    document.SetObject();
    getJsonObject(document, allocator);
    for (const RkJsonData& child : _children) {
        // A child whose type is not Array adds nothing here, so its name is written with an empty
        // array.
        rapidjson::Value array(rapidjson::kArrayType);
        child.getJsonArray(array, allocator);
        // AddMember does not look for an existing key, so child names must differ from each other
        // and from the integer and string keys.
        document.AddMember(textValue(child.name, allocator), array, allocator);
    }
    return write(document);
}

std::string RkJsonData::toStringByArray() const {
    rapidjson::Document document;
    document.SetArray();
    getJsonArray(document, document.GetAllocator());
    return write(document);
}

void RkJsonData::getJsonArray(rapidjson::Value& array,
                              rapidjson::Document::AllocatorType& allocator) const {
    if (type != Array) return;
    for (const RkJsonData& child : _children) {
        rapidjson::Value object(rapidjson::kObjectType);
        child.getJsonObject(object, allocator);
        array.PushBack(object, allocator);
    }
}

void RkJsonData::getJsonObject(rapidjson::Value& object,
                               rapidjson::Document::AllocatorType& allocator) const {
    for (const auto& member : _ints) {
        object.AddMember(textValue(member.first, allocator), rapidjson::Value(member.second),
                         allocator);
    }
    for (const auto& member : _strings) {
        object.AddMember(textValue(member.first, allocator), textValue(member.second, allocator),
                         allocator);
    }
}

bool RkJsonData::convertJson(rapidjson::Document& document, const std::string& text) {
    return convertJson(document, text.data(), text.size());
}

bool RkJsonData::convertJson(rapidjson::Document& document, const char* text, size_t length) {
    // Depth 64 still passes and 65 is refused; the count stops there, so it is not the true depth
    // of deeper text.
    if (nestingDepth(text, length, kMaxDepth) > kMaxDepth) {
        engine::log("json: text nested deeper than %d levels is refused", kMaxDepth);
        // Drops what a reused document held. This sets no parse error, so callers must go by the
        // returned false.
        document.SetNull();
        return false;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text, length);
    return !document.HasParseError();
}
