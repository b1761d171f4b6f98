#pragma once

#include <rapidjson/document.h>

#include <string>

// Checked reads of server JSON: every member is tested for presence and
// type before it is read, so malformed replies read as absent.
namespace RkUserJson {

inline const rapidjson::Value* member(const rapidjson::Value& v, const char* key) {
    if (!v.IsObject()) return nullptr;
    auto it = v.FindMember(key);
    return it == v.MemberEnd() ? nullptr : &it->value;
}

inline const rapidjson::Value* object(const rapidjson::Value& v, const char* key) {
    const rapidjson::Value* m = member(v, key);
    return m && m->IsObject() ? m : nullptr;
}

inline const rapidjson::Value* array(const rapidjson::Value& v, const char* key) {
    const rapidjson::Value* m = member(v, key);
    return m && m->IsArray() ? m : nullptr;
}

// A signed 32-bit integer member; 0 otherwise.
inline int integer(const rapidjson::Value& v, const char* key) {
    const rapidjson::Value* m = member(v, key);
    return m && m->IsInt() ? m->GetInt() : 0;
}

// A text member (an integer is taken as its decimal text); "" otherwise.
inline std::string text(const rapidjson::Value& v, const char* key) {
    const rapidjson::Value* m = member(v, key);
    if (m && m->IsString()) return std::string(m->GetString(), m->GetStringLength());
    if (m && m->IsInt()) return std::to_string(m->GetInt());
    return std::string();
}

}  // namespace RkUserJson
