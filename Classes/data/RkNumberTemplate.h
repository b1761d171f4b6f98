#pragma once

#include <initializer_list>
#include <string>

// Texts from data with placeholders filled by plain substitution: a text
// never reaches a printf formatter, so a stray conversion in data cannot
// read or write memory. "%%" stands for '%'.
namespace RkNumberTemplate {

// Puts numbers into a path or picture name that holds "%d" placeholders. A
// text with any other '%' sequence, or with more placeholders than numbers,
// is refused: ok becomes false and "" is returned. Unused numbers are
// ignored.
std::string fill(const std::string& pattern, std::initializer_list<int> numbers,
                 bool* ok = nullptr);

// Puts texts, in order, into a player-visible text at each "%s" or "%d"
// placeholder. Whatever else follows a '%', and a placeholder with no
// value left, stays in the text as written (ok becomes false, so the
// caller can log it); unused values are ignored.
std::string fillText(const std::string& pattern, std::initializer_list<std::string> values,
                     bool* ok = nullptr);

}  // namespace RkNumberTemplate
