/*
 * Finds a picture's size by reading its stream forward from the current position. The first two
 * bytes choose the PNG or JPEG reader, which carries on right after them, so neither reader can be
 * called on a fresh stream. The stream is not rewound afterwards.
 */
#include "engine/TextureHeader.h"

#include <cstdint>

namespace engine {

namespace {

bool readBytes(std::istream& in, unsigned char* buf, size_t n) {
    in.read(reinterpret_cast<char*>(buf), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount()) == n;
}

uint32_t be32(const unsigned char* p) {
    // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more does not
    // shift into the sign bit of an int.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t be16(const unsigned char* p) {
    return uint16_t((p[0] << 8) | p[1]);
}

PictureHeaderResult readPng(std::istream& in, PictureSize& out) {
    // Signature rest (6 of 8 bytes already matched by the caller's two),
    // then the IHDR chunk: length, type, width, height.
    unsigned char buf[22];
    // The 22 bytes are 6 of signature, 4 of chunk length, 4 of type and 4 each for width and
    // height, which puts the sizes at offsets 14 and 18.
    if (!readBytes(in, buf, sizeof buf)) return PictureHeaderResult::Truncated;
    static const unsigned char kSigTail[6] = {0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    for (int i = 0; i < 6; ++i) {
        if (buf[i] != kSigTail[i]) return PictureHeaderResult::Unknown;
    }
    if (buf[10] != 'I' || buf[11] != 'H' || buf[12] != 'D' || buf[13] != 'R') {
        return PictureHeaderResult::Unknown;
    }
    uint32_t w = be32(buf + 14);
    uint32_t h = be32(buf + 18);
    // The upper bound is the largest 32-bit int, so the casts below keep the value.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return PictureHeaderResult::Unknown;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return PictureHeaderResult::Ok;
}

bool isStartOfFrame(unsigned char marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic tables) share
    // the range but carry no frame size.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments from just after the start marker, skipping each by its length until a
// start-of-frame segment gives the size.
PictureHeaderResult readJpeg(std::istream& in, PictureSize& out) {
    for (;;) {
        unsigned char byte = 0;
        if (!readBytes(in, &byte, 1)) return PictureHeaderResult::Truncated;
        if (byte != 0xFF) return PictureHeaderResult::Unknown;
        unsigned char marker = 0xFF;
        // Starting at 0xFF enters the loop, which then passes over any run of 0xFF before the
        // marker code.
        while (marker == 0xFF) {  // fill bytes
            if (!readBytes(in, &marker, 1)) return PictureHeaderResult::Truncated;
        }
        if (marker == 0xD9 || marker == 0xDA)
            return PictureHeaderResult::Unknown;                             // no frame before data
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length field
        unsigned char len[2];
        if (!readBytes(in, len, 2)) return PictureHeaderResult::Truncated;
        uint16_t length = be16(len);
        // The length counts its own two bytes; a smaller value would make the seek below go
        // backwards.
        if (length < 2) return PictureHeaderResult::Unknown;
        if (isStartOfFrame(marker)) {
            unsigned char sof[5];
            if (!readBytes(in, sof, sizeof sof)) return PictureHeaderResult::Truncated;
            // Byte 0 is the sample precision, then height comes before width: 08 01 E0 02 80 is
            // 640 wide and 480 high.
            int h = be16(sof + 1);
            int w = be16(sof + 3);
            if (w == 0 || h == 0) return PictureHeaderResult::Unknown;
            out.width = w;
            out.height = h;
            return PictureHeaderResult::Ok;
        }
        // The two length bytes are already read, so a length of 16 skips 14. A file stream may
        // accept a seek past its end; the next read then reports Truncated.
        in.seekg(length - 2, std::ios::cur);
        if (!in) return PictureHeaderResult::Truncated;
    }
}

}  // namespace

PictureHeaderResult readPictureSize(std::istream& in, PictureSize& out) {
    out = PictureSize{};
    unsigned char head[2];
    if (!readBytes(in, head, 2)) return PictureHeaderResult::Truncated;
    PictureSize found;
    PictureHeaderResult r = PictureHeaderResult::Unknown;
    if (head[0] == 0x89 && head[1] == 0x50) {
        r = readPng(in, found);
    } else if (head[0] == 0xFF && head[1] == 0xD8) {
        r = readJpeg(in, found);
    }
    // The readers fill a local, so out stays 0 x 0 unless the result is Ok.
    if (r == PictureHeaderResult::Ok) out = found;
    return r;
}

}  // namespace engine
