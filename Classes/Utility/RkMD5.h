#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

// MD5 message digest (RFC 1321). Used for request signatures and for the
// fingerprints of data files; plain standard C++ so the stand-in server can
// link it without the game.
class RkMD5 {
public:
    RkMD5();
    explicit RkMD5(const std::string& text);
    RkMD5(const void* bytes, size_t length);
    // Reads the stream to its end in 1024-byte blocks.
    explicit RkMD5(std::istream& in);

    // Adds bytes to the message; a later digest() finishes again.
    void update(const void* bytes, size_t length);
    void update(std::istream& in);
    // Pads the message once and returns the 16 digest bytes.
    const uint8_t* digest();
    // The digest as 32 lower-case hexadecimal digits.
    std::string toString();
    void reset();

private:
    void transform(const uint8_t block[64]);
    void finish();

    uint32_t _state[4];
    uint64_t _bitCount;
    uint8_t _buffer[64];
    uint8_t _digest[16];
    bool _finished;
};

class CMD5Checksum {
public:
    // Empty text when the file cannot be opened.
    static std::string GetMD5(const std::string& path);
    static std::string GetMD5OfString(const std::string& text);
};
