#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The fields of an application/x-www-form-urlencoded body. The game
// percent-encodes every value, so "&" and "=" inside a value arrive as
// "%26" and "%3D" and never split a field.
class FormFields {
public:
    // Empty when the body is not a well-formed form: a "%" not followed by
    // two hexadecimal digits, or a field without a name. An empty body is a
    // form with no fields.
    static std::optional<FormFields> parse(const std::string& body);

    // The value of the first field of that name; null when absent.
    const std::string* get(const std::string& name) const;
    // The value of the first field of that name; empty when absent, so a
    // handler never follows a missing field.
    const std::string& text(const std::string& name) const;
    const std::vector<std::pair<std::string, std::string>>& entries() const { return _entries; }

private:
    std::vector<std::pair<std::string, std::string>> _entries;
};
