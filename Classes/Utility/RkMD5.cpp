/*
 * Computes MD5 digests from input that may arrive in pieces of any size. update runs transform on
 * each full 64-byte block and keeps the rest in _buffer; _bitCount gives both the message length
 * and how full that buffer is. digest runs finish when no current result exists, and finish sends
 * the padding through the same update. toString and both CMD5Checksum helpers build on digest.
 */
#include "Classes/Utility/RkMD5.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr size_t kReadBlock = 1024;

// Per-round shift amounts and the sine-derived constants of RFC 1321.
constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must stay within 1 to 31, since a shift by 32 is undefined; the kShift values run from 4 to
// 23.
uint32_t rotateLeft(uint32_t x, uint32_t n) {
    return (x << n) | (x >> (32 - n));
}

}  // namespace

RkMD5::RkMD5() {
    reset();
}

RkMD5::RkMD5(const std::string& text) : RkMD5() {
    update(text.data(), text.size());
}

RkMD5::RkMD5(const void* bytes, size_t length) : RkMD5() {
    update(bytes, length);
}

RkMD5::RkMD5(std::istream& in) : RkMD5() {
    update(in);
}

void RkMD5::reset() {
    _state[0] = 0x67452301;
    _state[1] = 0xefcdab89;
    _state[2] = 0x98badcfe;
    _state[3] = 0x10325476;
    _bitCount = 0;
    std::memset(_buffer, 0, sizeof(_buffer));
    std::memset(_digest, 0, sizeof(_digest));
    _finished = false;
}

void RkMD5::update(const void* bytes, size_t length) {
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    // Bytes waiting in _buffer, taken before the new length is added: after 70 bytes the count is
    // 560 bits, and 70 & 63 gives 6.
    size_t used = static_cast<size_t>((_bitCount >> 3) & 63);
    _bitCount += static_cast<uint64_t>(length) << 3;
    // New input makes the stored digest stale, so the next digest() has to finish again.
    _finished = false;

    size_t offset = 0;
    if (used > 0) {
        size_t take = 64 - used;
        // With 60 bytes waiting, take is 4: three new bytes are only stored, while four complete
        // the block and send it to transform.
        if (length < take) {
            std::memcpy(_buffer + used, in, length);
            return;
        }
        std::memcpy(_buffer + used, in, take);
        transform(_buffer);
        offset = take;
    }
    // Full blocks are hashed straight from the input. The remainder goes to the start of _buffer,
    // which is free because any waiting bytes were used up above.
    for (; offset + 64 <= length; offset += 64) transform(in + offset);
    if (offset < length) std::memcpy(_buffer, in + offset, length - offset);
}

void RkMD5::update(std::istream& in) {
    char block[kReadBlock];
    while (in) {
        in.read(block, sizeof(block));
        std::streamsize got = in.gcount();
        // The last short read puts the stream in a failed state but still reports its bytes, so
        // they are hashed first. A length that is a multiple of 1024 ends here with nothing read.
        if (got <= 0) break;
        update(block, static_cast<size_t>(got));
    }
}

void RkMD5::transform(const uint8_t block[64]) {
    uint32_t m[16];
    // Words are put together low byte first by shifts, so the result does not depend on the
    // machine's byte order.
    for (int i = 0; i < 16; ++i) {
        m[i] = static_cast<uint32_t>(block[i * 4]) |
               (static_cast<uint32_t>(block[i * 4 + 1]) << 8) |
               (static_cast<uint32_t>(block[i * 4 + 2]) << 16) |
               (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
    }
    uint32_t a = _state[0], b = _state[1], c = _state[2], d = _state[3];
    // Each 16-step round has its own mixing function f and its own order g of message words: step
    // 16 reads word 1, step 17 word 6, step 32 word 5, step 48 word 0.
    for (uint32_t i = 0; i < 64; ++i) {
        uint32_t f;
        uint32_t g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        // Keeps the old d, which is overwritten before a can take it; a itself is still needed for
        // the sum below.
        uint32_t next = d;
        d = c;
        c = b;
        b = b + rotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = next;
    }
    // Adding to the previous state, not replacing it, chains each block to those before it.
    _state[0] += a;
    _state[1] += b;
    _state[2] += c;
    _state[3] += d;
}

void RkMD5::finish() {
    // The length is taken before padding, which itself counts as input.
    uint64_t bits = _bitCount;
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (8 * i));
    size_t used = static_cast<size_t>((bits >> 3) & 63);
    // Padding stops 8 bytes short of a block to leave room for the length: 3 used bytes need 53,
    // while 56 used bytes need 64 and spill into another block. The range is 1 to 64, so the 0x80
    // byte goes in each time and the array suffices.
    size_t padLength = (used < 56) ? (56 - used) : (120 - used);
    uint8_t padding[64] = {0x80};
    update(padding, padLength);
    update(length, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) _digest[i * 4 + j] = static_cast<uint8_t>(_state[i] >> (8 * j));
    }
    // Set last, because the two update calls above clear it.
    _finished = true;
}

// The pointer leads into this object, so it must not outlive it, and reset() or a later finish
// changes the bytes behind it.
const uint8_t* RkMD5::digest() {
    if (!_finished) finish();
    return _digest;
}

std::string RkMD5::toString() {
    static const char kHex[] = "0123456789abcdef";
    const uint8_t* bytes = digest();
    std::string out;
    out.reserve(32);
    for (int i = 0; i < 16; ++i) {
        // High half first, so 0x3f becomes "3f".
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 15]);
    }
    return out;
}

std::string CMD5Checksum::GetMD5(const std::string& path) {
    // A directory opens on some systems but is no file to fingerprint.
    std::error_code error;
    // With the error argument a missing path gives false and no exception.
    if (!std::filesystem::is_regular_file(path, error)) return std::string();
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) return std::string();
    // An empty file still gives the 32 digits of the empty message; empty text is kept for a file
    // that could not be opened.
    RkMD5 md5(file);
    return md5.toString();
}

std::string CMD5Checksum::GetMD5OfString(const std::string& text) {
    return RkMD5(text).toString();
}
