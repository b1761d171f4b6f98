#pragma once

#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

// The builder of request JSON: a top object with integer and string members
// and named arrays of flat objects, or a top array of flat objects. Members
// are written integers first, each kind in byte order of its keys; a
// child's own children are not written.
class RkJsonData {
public:
    enum RkType { Object = 0, Array = 1 };

    RkJsonData() = default;
    explicit RkJsonData(int type) : type(type) {}

    // A later value of the same key replaces the earlier one.
    void add(const std::string& key, int value) { _ints[key] = value; }
    void add(const std::string& key, const std::string& value) { _strings[key] = value; }
    void add(const std::string& key, const char* value) { _strings[key] = value ? value : ""; }
    void add(const RkJsonData& child) { _children.push_back(child); }

    // Object or array by type; any other type gives empty text.
    std::string toString() const;
    std::string toStringByObject() const;
    std::string toStringByArray() const;
    // One object per child into array (type 1 only).
    void getJsonArray(rapidjson::Value& array, rapidjson::Document::AllocatorType& allocator) const;
    void getJsonObject(rapidjson::Value& object,
                       rapidjson::Document::AllocatorType& allocator) const;

    // True when text parsed without error. Every JSON text from outside
    // (replies and the texts inside them) goes through here: text nested
    // deeper than kMaxDepth arrays and objects is refused before parsing,
    // and parsing never recurses, so no reply can exhaust the stack here or
    // in later copies and walks of the document.
    static bool convertJson(rapidjson::Document& document, const std::string& text);
    static bool convertJson(rapidjson::Document& document, const char* text, size_t length);
    // Far beyond any message or record of the game.
    static constexpr int kMaxDepth = 64;

    int type = Object;
    // The member name of this value's array inside its parent object.
    std::string name;

private:
    std::map<std::string, int> _ints;
    std::map<std::string, std::string> _strings;
    std::vector<RkJsonData> _children;
};
