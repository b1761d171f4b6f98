/*
 * Reads XML property lists into a tree of PlistValue and offers lenient lookups on it. parsePlist
 * checks the document and its root, then readValue and readDict call each other down the tree, and
 * one false from any level rejects the whole list. Numbers stay as text until numberAt or
 * parsePlistNumbers converts them, so a malformed number does not fail the parse but shows up at
 * lookup.
 */
#include "engine/FramePlist.h"

#include "engine/Log.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

bool readValue(const tinyxml2::XMLElement* el, PlistValue& out, int depth);

// Children come in pairs, a key element followed by its value. A key without a value, or another
// element where a key is due, fails the dictionary; a repeated key keeps the last value.
bool readDict(const tinyxml2::XMLElement* el, PlistValue& out, int depth) {
    out.type = PlistValue::Type::Dict;
    for (const auto* child = el->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "key") != 0) return false;
        const char* key = child->GetText();
        const auto* value = child->NextSiblingElement();
        if (!value) return false;
        PlistValue v;
        if (!readValue(value, v, depth + 1)) return false;
        out.dict[key ? key : ""] = std::move(v);
        // Continue from the value, so that the loop's own step lands on the next key.
        child = value;
    }
    return true;
}

bool readValue(const tinyxml2::XMLElement* el, PlistValue& out, int depth) {
    // Deep nesting only comes from a damaged or hostile file.
    if (depth > 64) return false;
    const char* name = el->Name();
    // Null for an element without text, hence the defaults below: an empty number reads as "0" and
    // an empty string as "".
    const char* text = el->GetText();
    if (std::strcmp(name, "dict") == 0) return readDict(el, out, depth);
    if (std::strcmp(name, "array") == 0) {
        out.type = PlistValue::Type::Array;
        for (const auto* child = el->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            PlistValue v;
            if (!readValue(child, v, depth + 1)) return false;
            out.array.push_back(std::move(v));
        }
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.type = PlistValue::Type::Bool;
        out.boolean = name[0] == 't';
        out.text = name;
        return true;
    }
    if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        out.type = PlistValue::Type::Number;
        out.text = text ? text : "0";
        return true;
    }
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "data") == 0 ||
        std::strcmp(name, "date") == 0) {
        out.type = PlistValue::Type::String;
        out.text = text ? text : "";
        return true;
    }
    return false;
}

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

std::string PlistValue::stringAt(const std::string& key) const {
    const PlistValue* v = find(key);
    return v ? v->text : std::string();
}

// Takes the leading number of the text, so "12px" gives 12. A missing key, a container or text
// that does not start with a number gives the fallback.
float PlistValue::numberAt(const std::string& key, float fallback) const {
    const PlistValue* v = find(key);
    if (!v || v->type == PlistValue::Type::Dict || v->type == PlistValue::Type::Array)
        return fallback;
    char* end = nullptr;
    float f = std::strtof(v->text.c_str(), &end);
    return end == v->text.c_str() ? fallback : f;
}

bool PlistValue::boolAt(const std::string& key) const {
    const PlistValue* v = find(key);
    if (!v) return false;
    if (v->type == PlistValue::Type::Bool) return v->boolean;
    // Accepts flags written as a number or string, but only in these exact spellings; "YES" or
    // "1.0" is false.
    return v->text == "1" || v->text == "true";
}

bool parsePlist(const std::string& xml, const std::string& what, PlistValue& out) {
    // Reset first, so a failed parse leaves an empty value and not the caller's old contents.
    out = PlistValue{};
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("plist: \"%s\" is not well-formed XML (%s)", what.c_str(), doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // The plist wrapper is optional: a bare dict as root is accepted as well.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    PlistValue v;
    if (!root || std::strcmp(root->Name(), "dict") != 0 || !readValue(root, v, 0)) {
        log("plist: \"%s\" is not a property-list dictionary", what.c_str());
        return false;
    }
    out = std::move(v);
    return true;
}

std::string plistSiblingPath(const std::string& plistPath, const std::string& file) {
    // The slash is kept: "ui/hero.plist" with "hero.png" gives "ui/hero.png". Without a slash the
    // name is returned as it is.
    size_t slash = plistPath.rfind('/');
    return slash == std::string::npos ? file : plistPath.substr(0, slash + 1) + file;
}

// Braces, commas and spaces are merely skipped, so nesting is lost: "{{2,3},{10,-4}}" gives 2, 3,
// 10, -4. Callers have to check the count.
std::vector<float> parsePlistNumbers(const std::string& text) {
    std::vector<float> nums;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float f = std::strtof(p, &end);
            // A lone sign or dot is no number; step over it, or the loop would never end.
            if (end == p) {
                ++p;
                continue;
            }
            nums.push_back(f);
            p = end;
        } else {
            ++p;
        }
    }
    return nums;
}

}  // namespace engine
