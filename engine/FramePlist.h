#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A property-list value as atlas and particle descriptions carry it. Only
// what those files use is kept: dictionaries, arrays, strings, numbers and
// booleans (numbers and booleans keep their text).
struct PlistValue {
    enum class Type { String, Number, Bool, Dict, Array };
    Type type = Type::String;
    std::string text;
    bool boolean = false;
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    const PlistValue* find(const std::string& key) const;
    std::string stringAt(const std::string& key) const;
    float numberAt(const std::string& key, float fallback = 0.f) const;
    bool boolAt(const std::string& key) const;
};

// Parses the XML form of a property list. Returns false (and logs with
// `what` naming the file) when the text is not a well-formed list whose
// top value is a dictionary.
bool parsePlist(const std::string& xml, const std::string& what, PlistValue& out);

// "{a,b}" and "{{a,b},{c,d}}" number lists as atlas descriptions write them.
std::vector<float> parsePlistNumbers(const std::string& text);

// A file a property list names (its picture), found beside the list itself.
std::string plistSiblingPath(const std::string& plistPath, const std::string& file);

}  // namespace engine
