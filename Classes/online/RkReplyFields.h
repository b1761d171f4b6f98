#pragma once

#include <cerrno>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

// Readers of one member of a reply's object that answer "absent" for a
// member of another kind, or for an object that is none, as replies from
// the server may hold anything.
namespace RkReplyFields {

// False, with out untouched, unless the member is an int.
inline bool intOf(const rapidjson::Value& object, const char* key, int& out) {
    if (!object.IsObject()) return false;
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsInt()) return false;
    out = member->value.GetInt();
    return true;
}

inline int intOr(const rapidjson::Value& object, const char* key, int fallback) {
    intOf(object, key, fallback);
    return fallback;
}

// The array, or null.
inline const rapidjson::Value* arrayOf(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}

// A whole decimal number and nothing else ("12", "-3"), as a text field
// that names an id; false otherwise.
inline bool wholeNumber(const std::string& text, long& out) {
    if (text.empty() || text.size() > 10) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// The entry of list whose unit element (key, "Soldier" or "super" inside
// each entry) has the int "id" id; null when none has.
inline const rapidjson::Value* entryWithId(const rapidjson::Value* list, const char* key, long id) {
    if (!list) return nullptr;
    for (const rapidjson::Value& entry : list->GetArray()) {
        if (!entry.IsObject()) continue;
        auto unit = entry.FindMember(key);
        int unitId = 0;
        if (unit != entry.MemberEnd() && intOf(unit->value, "id", unitId) && unitId == id)
            return &entry;
    }
    return nullptr;
}

}  // namespace RkReplyFields
