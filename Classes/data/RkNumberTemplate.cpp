#include "Classes/data/RkNumberTemplate.h"

#include <cstring>
#include <vector>

namespace {

// Copies pattern into out with values put in order at each placeholder
// whose conversion character is one of conversions; false at the first
// sequence it cannot fill. Strict stops there; otherwise that sequence is
// copied as written and the walk goes on.
bool substitute(const std::string& pattern, const std::vector<std::string>& values,
                const char* conversions, bool strict, std::string& out) {
    bool clean = true;
    size_t next = 0;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%') {
            out += c;
            continue;
        }
        char conversion = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (conversion == '%') {
            out += '%';
            ++i;
        } else if (conversion != '\0' && std::strchr(conversions, conversion) &&
                   next < values.size()) {
            out += values[next++];
            ++i;
        } else {
            clean = false;
            if (strict) return false;
            out += c;
        }
    }
    return clean;
}

}  // namespace

std::string RkNumberTemplate::fill(const std::string& pattern, std::initializer_list<int> numbers,
                                   bool* ok) {
    std::vector<std::string> values;
    for (int n : numbers) values.push_back(std::to_string(n));
    std::string out;
    bool filled = substitute(pattern, values, "d", true, out);
    if (ok) *ok = filled;
    return filled ? out : std::string();
}

std::string RkNumberTemplate::fillText(const std::string& pattern,
                                       std::initializer_list<std::string> values, bool* ok) {
    std::string out;
    bool filled = substitute(pattern, std::vector<std::string>(values), "sd", false, out);
    if (ok) *ok = filled;
    return out;
}
