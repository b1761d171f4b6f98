#pragma once

#include <initializer_list>
#include <string>

namespace RkNumberTemplate {

// Puts numbers into a path or picture name that holds "%d" placeholders,
// by plain substitution: the text never reaches a printf formatter, so a
// stray conversion in data cannot read or write memory. "%%" stands for
// '%'. A text with any other '%' sequence, or with more placeholders than
// numbers, is refused: ok becomes false and "" is returned. Unused numbers
// are ignored.
std::string fill(const std::string& pattern, std::initializer_list<int> numbers,
                 bool* ok = nullptr);

}  // namespace RkNumberTemplate
