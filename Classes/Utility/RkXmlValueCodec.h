#pragma once

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/Utility/RkStringStruct.h"

// How a value kind reads from and writes to the text of one XML attribute.
// Reading is forgiving: an absent or empty text is 0, false or empty, and
// a number is taken from the leading part of the text ("12ab" is 12).
namespace RkXmlValue {

inline long long parseInteger(const char* text) {
    if (!text) return 0;
    errno = 0;
    long long v = std::strtoll(text, nullptr, 10);
    return errno == ERANGE ? 0 : v;
}

inline int parseInt(const char* text) {
    long long v = parseInteger(text);
    if (v > INT_MAX || v < INT_MIN) return 0;
    return static_cast<int>(v);
}

inline double parseDouble(const char* text) {
    return text ? std::strtod(text, nullptr) : 0.0;
}

inline const char* attributeText(const tinyxml2::XMLElement* element, const char* name) {
    if (!element || !name) return nullptr;
    return element->Attribute(name);
}

}  // namespace RkXmlValue

// Numbers and flags are written by the XML library's own formatting.
template <class T>
struct RkXmlValueCodec {
    static T read(const char* text);
    static void write(tinyxml2::XMLElement* e, const char* name, T v) { e->SetAttribute(name, v); }
};

template <>
inline int RkXmlValueCodec<int>::read(const char* text) {
    return RkXmlValue::parseInt(text);
}

template <>
inline int64_t RkXmlValueCodec<int64_t>::read(const char* text) {
    return RkXmlValue::parseInteger(text);
}

template <>
inline float RkXmlValueCodec<float>::read(const char* text) {
    return static_cast<float>(RkXmlValue::parseDouble(text));
}

template <>
inline double RkXmlValueCodec<double>::read(const char* text) {
    return RkXmlValue::parseDouble(text);
}

template <>
inline bool RkXmlValueCodec<bool>::read(const char* text) {
    if (!text) return false;
    return std::strcmp(text, "true") == 0 || RkXmlValue::parseInteger(text) != 0;
}

template <>
struct RkXmlValueCodec<std::string> {
    static std::string read(const char* text) { return text ? text : ""; }
    static void write(tinyxml2::XMLElement* e, const char* name, const std::string& v) {
        e->SetAttribute(name, v.c_str());
    }
};

template <>
struct RkXmlValueCodec<RkStringStruct> {
    static RkStringStruct read(const char* text) { return RkStringStruct(text); }
    static void write(tinyxml2::XMLElement* e, const char* name, const RkStringStruct& v) {
        e->SetAttribute(name, v.c_str());
    }
};
