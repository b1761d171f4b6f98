#include "Classes/Utility/RkJsonData.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

rapidjson::Value textValue(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value value;
    value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
    return value;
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
        rapidjson::Value array(rapidjson::kArrayType);
        child.getJsonArray(array, allocator);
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
    document.Parse(text.c_str(), text.size());
    return !document.HasParseError();
}
