/*
 * Checks the RkMD5 digest and the CMD5Checksum helpers that take a string or a file path.
 * Published vectors fix the algorithm itself. The other tests then compare two routes to the same
 * digest: one call against many small updates, memory against a stream, and a file against its
 * bytes. The file tests write into a temporary directory that is removed after each of them.
 */
#include "Classes/Utility/RkMD5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "engine/TempDir.h"

namespace {

struct Md5Case {
    std::string text;
    std::string hex;
};

// The test suite of RFC 1321, appendix A.5.
const Md5Case kRfcVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(RkMD5Test, MatchesRfcVectors) {
    for (const auto& c : kRfcVectors) {
        EXPECT_EQ(RkMD5(c.text).toString(), c.hex) << '"' << c.text << '"';
        EXPECT_EQ(CMD5Checksum::GetMD5OfString(c.text), c.hex);
    }
}

TEST(RkMD5Test, PiecewiseUpdatesMatchOneShotAcrossBlockEdges) {
    // Lengths around the 56- and 64-byte padding edges exercise both
    // padding branches and a buffered partial block.
    for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 127u, 128u, 129u}) {
        std::string text(length, 'x');
        // The changing letters make swapped or repeated pieces alter the digest, which a run of
        // one letter would hide.
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
        RkMD5 whole(text);
        RkMD5 pieces;
        // Nine pieces reach byte 63, so for the longer texts the tenth crosses the 64-byte block
        // edge and has to be split between two blocks. The padding adds one byte and an 8-byte
        // length: 55 + 1 + 8 fills one block exactly, while 56 bytes need a second.
        for (size_t i = 0; i < length; i += 7)
            pieces.update(text.data() + i, std::min<size_t>(7, length - i));
        EXPECT_EQ(pieces.toString(), whole.toString()) << length;
    }
}

TEST(RkMD5Test, DigestsByLengthNotUpToZeroByte) {
    // The explicit length keeps the zero byte and the c; built from the literal alone, the string
    // would end after "ab".
    std::string withNul("ab\0c", 4);
    EXPECT_NE(RkMD5(withNul).toString(), RkMD5(std::string("ab")).toString());
    EXPECT_EQ(RkMD5(withNul.data(), withNul.size()).toString(), RkMD5(withNul).toString());
}

TEST(RkMD5Test, DigestIsStableAndResetStartsOver) {
    RkMD5 md5(std::string("abc"));
    std::string first = md5.toString();
    // Asking again must not pad and finish the digest a second time, which would change it.
    EXPECT_EQ(md5.toString(), first);
    md5.reset();
    // After a reset with no update the digest is that of the empty message, so nothing of "abc"
    // may remain.
    EXPECT_EQ(md5.toString(), "d41d8cd98f00b204e9800998ecf8427e");
    md5.reset();
    md5.update("message ", 8);
    md5.update("digest", 6);
    EXPECT_EQ(md5.toString(), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(RkMD5Test, StreamFormReadsEverything) {
    // 3000 bytes are 46 full blocks and 56 bytes over, so the stream ends in a partial block.
    std::string text(3000, 'q');
    std::istringstream in(text);
    EXPECT_EQ(RkMD5(in).toString(), RkMD5(text).toString());
}

class CMD5ChecksumFileTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(_dir.remove()) << _dir.path(); }
    std::string write(const std::string& name, const std::string& bytes) {
        // gtest's ASSERT macros work only in functions that return void, so a failed write is
        // reported and the test runs on.
        EXPECT_TRUE(_dir.write(name, bytes)) << name;
        return _dir.path() + name;
    }

    engine::TempDir _dir{"rk_md5_"};
};

TEST_F(CMD5ChecksumFileTest, FileDigestEqualsTextDigestAcrossReadBlocks) {
    // Sizes below, at and above the 1024-byte read block, plus one that is
    // neither a multiple of 64 nor of 1024.
    for (size_t size : {0u, 1023u, 1024u, 1025u, 2048u, 5000u}) {
        std::string bytes(size, '\0');
        // 31 is odd, so the pattern passes through the 256 byte values, zero and line ends
        // included. Reading in text mode or stopping at a zero byte would show.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 7) & 0xff);
        std::string path = write("f" + std::to_string(size), bytes);
        EXPECT_EQ(CMD5Checksum::GetMD5(path), RkMD5(bytes).toString()) << size;
    }
}

// Empty text marks a file that could not be read. An existing file of 0 bytes gives the digest of
// the empty message instead, so the two can be told apart.
TEST_F(CMD5ChecksumFileTest, UnopenablePathsGiveEmptyText) {
    EXPECT_EQ(CMD5Checksum::GetMD5(_dir.path() + "missing.xml"), "");
    EXPECT_EQ(CMD5Checksum::GetMD5(_dir.path()), "");
    EXPECT_EQ(CMD5Checksum::GetMD5(""), "");
}

}  // namespace
