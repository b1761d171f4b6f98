/*
 * Reads "X,Y" by splitting at the comma and checking that strtof used up each half: "12, 7"
 * passes, while "12,7,3" and ",7" are refused.
 */
#include "app/RkPointText.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* kBlanks = " \t\r";

bool readNumber(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end != text.c_str() && std::strspn(end, kBlanks) == std::strlen(end);
}
}  // namespace

bool RkPointText::read(const std::string& text, engine::Vec2& out) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    return readNumber(text.substr(0, comma), out.x) && readNumber(text.substr(comma + 1), out.y);
}
