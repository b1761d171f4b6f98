/*
 * Formats printf-style text and splits strings at a separator. getStrings only filters out short
 * texts before getStringsKeepingShort does the cutting.
 */
#include "Classes/Utility/RkString.h"

#include <cstdarg>

#include "engine/Log.h"

std::string RkString::FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = engine::formatArgs(format, args);
    va_end(args);
    return out;
}

std::vector<std::string> RkString::getStringsKeepingShort(const std::string& text,
                                                          const std::string& separator) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    // An empty separator would be found again at the same place forever, so the text stays whole.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t found = text.find(separator); found != std::string::npos;
         found = text.find(separator, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    // "a,,b" gives "a", "" and "b"; "a,b," gives just "a" and "b", since nothing follows the last
    // separator.
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> RkString::getStrings(const std::string& text,
                                              const std::string& separator) {
    if (text.size() <= 1) return {};
    return getStringsKeepingShort(text, separator);
}
