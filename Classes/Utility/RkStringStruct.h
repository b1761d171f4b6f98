#pragma once

#include <string>
#include <utility>

// The text value of properties and events.
struct RkStringStruct {
    RkStringStruct() = default;
    RkStringStruct(const char* value)
        : text(value ? value : "") {}  // NOLINT: plain text converts freely
    RkStringStruct(std::string value) : text(std::move(value)) {}  // NOLINT

    const char* c_str() const { return text.c_str(); }
    bool empty() const { return text.empty(); }
    bool operator==(const RkStringStruct& other) const { return text == other.text; }
    bool operator!=(const RkStringStruct& other) const { return text != other.text; }

    std::string text;
};
