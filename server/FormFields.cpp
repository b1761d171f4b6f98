/*
 * Splits a url-encoded body at "&" and "=" first and decodes each piece afterwards, so an encoded
 * separator stays part of its value. One bad piece refuses the whole body.
 */
#include "server/FormFields.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "+" stands for a blank in this encoding; "%XX" for any byte.
std::optional<std::string> decode(const std::string& text, size_t begin, size_t end) {
    std::string out;
    out.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // The "%" itself counts here: "%41" leaves 3 and gives "A", while "%4" leaves 2 and is
            // refused rather than read past the field's end.
            if (end - i < 3) return std::nullopt;
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>((high << 4) | low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::optional<FormFields> FormFields::parse(const std::string& body) {
    FormFields form;
    size_t pos = 0;
    while (pos < body.size()) {
        size_t amp = body.find('&', pos);
        size_t end = amp == std::string::npos ? body.size() : amp;
        // Empty pieces are skipped, so "a=1&&b=2" has two fields.
        if (end > pos) {
            size_t eq = body.find('=', pos);
            // The "=" found may belong to a later field: in "a&b=1" it lies past the end of "a",
            // which then gets an empty value.
            size_t nameEnd = (eq == std::string::npos || eq > end) ? end : eq;
            if (nameEnd == pos) return std::nullopt;
            auto name = decode(body, pos, nameEnd);
            auto value =
                nameEnd == end ? std::optional<std::string>("") : decode(body, nameEnd + 1, end);
            if (!name || !value) return std::nullopt;
            form._entries.emplace_back(std::move(*name), std::move(*value));
        }
        pos = end + 1;
    }
    return form;
}

const std::string* FormFields::get(const std::string& name) const {
    for (const auto& entry : _entries) {
        if (entry.first == name) return &entry.second;
    }
    return nullptr;
}

const std::string& FormFields::text(const std::string& name) const {
    // Static, so the reference returned for a missing field stays valid.
    static const std::string kNone;
    const std::string* value = get(name);
    return value != nullptr ? *value : kNone;
}
