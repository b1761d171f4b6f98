#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"

// A reference-counted text, so that engine callbacks and event values can
// carry a string like any other engine object.
class RkString : public engine::Ref {
public:
    RkString() = default;
    RkString(const char* text) : _text(text ? text : "") {}  // NOLINT: plain text converts freely
    RkString(std::string text) : _text(std::move(text)) {}   // NOLINT

    const char* c_str() const { return _text.c_str(); }
    const std::string& getString() const { return _text; }
    bool empty() const { return _text.empty(); }
    void clear() { _text.clear(); }

    static std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Splits at every separator; empty pieces between separators are kept,
    // a trailing empty piece is not, and a text of at most one character
    // gives no pieces at all.
    static std::vector<std::string> getStrings(const std::string& text,
                                               const std::string& separator);
    // The same split, but a one-character text is kept as one piece: for ids
    // and names, where "5" is a real value.
    static std::vector<std::string> getStringsKeepingShort(const std::string& text,
                                                           const std::string& separator);

private:
    std::string _text;
};
