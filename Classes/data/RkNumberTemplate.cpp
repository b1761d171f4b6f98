#include "Classes/data/RkNumberTemplate.h"

#include <vector>

std::string RkNumberTemplate::fill(const std::string& pattern, std::initializer_list<int> numbers,
                                   bool* ok) {
    std::vector<int> values(numbers);
    size_t next = 0;
    std::string out;
    out.reserve(pattern.size() + 8);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%') {
            out += c;
            continue;
        }
        char conversion = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (conversion == '%') {
            out += '%';
        } else if (conversion == 'd' && next < values.size()) {
            out += std::to_string(values[next++]);
        } else {
            if (ok) *ok = false;
            return std::string();
        }
        ++i;
    }
    if (ok) *ok = true;
    return out;
}
