/*
 * Cleans printed XML by swapping each byte that starts no allowed UTF-8 character for U+FFFD.
 * wellFormed walks the text, characterAt decodes the sequence at each position, and allowed tests
 * the decoded code point.
 */
#include "Classes/Utility/RkXmlText.h"

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

bool allowed(unsigned long c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of the well-formed UTF-8 sequence of an allowed character at
// i, or 0.
size_t characterAt(const std::string& text, size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return allowed(lead) ? 1 : 0;
    size_t length = 0;
    unsigned long c = 0;
    unsigned long least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        // The smallest code point that needs this length; C0 80 decodes to 0, below it, and so is
        // refused as overlong.
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    return c >= least && allowed(c) ? length : 0;
}

}  // namespace

std::string RkXmlText::wellFormed(const std::string& printed) {
    std::string out;
    size_t copied = 0;
    size_t i = 0;
    while (i < printed.size()) {
        const size_t length = characterAt(printed, i);
        if (length > 0) {
            i += length;
            continue;
        }
        out.append(printed, copied, i - copied);
        out += kReplacement;
        // Only one byte is skipped, so a three-byte sequence cut off after two bytes gives two
        // replacements.
        copied = ++i;
    }
    // A replacement sets copied to at least 1, so 0 means nothing was replaced.
    if (copied == 0) return printed;
    out.append(printed, copied, std::string::npos);
    return out;
}
