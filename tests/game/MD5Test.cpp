/*
 * Checks the MD5 class and the md5() helper against published digests and against the system's
 * md5sum tool. Input goes in through update() in pieces of any size, finalize() closes the
 * context, and only then is there a hex digest to read. Generated texts use fixed seeds, so every
 * run hashes the same bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "game/shell/MD5.h"
#include "support/TestEnvironment.h"

namespace {

// The digest the system's md5sum gives for data, through a temporary file.
std::string systemMd5(const std::string& data) {
    // Made once and shared by all calls; each call overwrites the same data file.
    static const std::string dir = testenv::makeTempDir("md5");
    const std::string path = dir + "/data.bin";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before md5sum opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(data.size()));
    std::string command = "md5sum '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    // This text can equal no digest, so the comparison fails with a readable reason.
    if (!pipe) return "md5sum did not start";
    char out[33] = {};
    // md5sum prints the 32 hex digits first and the file name after them, so reading stops at 32.
    size_t n = std::fread(out, 1, 32, pipe);
    pclose(pipe);
    return std::string(out, n);
}

// Text of the given length that uses every byte value but 0, the high ones above all:
// a digest that took char as signed would go wrong on them.
std::string mixedBytes(size_t length, unsigned seed) {
    std::mt19937 gen(seed);
    std::string text(length, '\0');
    // The remainder runs from 0 to 254, so adding 1 gives 1 to 255 and never 0.
    for (auto& c : text) c = static_cast<char>(1 + gen() % 255);
    return text;
}

}  // namespace

TEST(MD5, MatchesTheRfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(md5(c.text), c.digest) << "text \"" << c.text << "\"";
}

TEST(MD5, PaddingBoundariesAndHighBytesMatchMd5sum) {
    // 55 bytes is the longest text padded in one block; 56..63 need a second; 64 fills one.
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u}) {
        // Padding adds at least 9 bytes, one marker and an 8-byte length: 55 + 9 = 64 fits one
        // block, 56 + 9 = 65 does not. In the same way 119 ends exactly at 128 and 120 needs a
        // third block.
        const std::string text = mixedBytes(length, static_cast<unsigned>(length));
        EXPECT_EQ(md5(text), systemMd5(text)) << length << " bytes";
    }
}

TEST(MD5, AFewMegabytesInUnevenPiecesMatchMd5sum) {
    // The extra 17 bytes leave the last 64-byte block partly filled.
    const std::string text = mixedBytes(3 * 1024 * 1024 + 17, 7);
    MD5 context;
    std::mt19937 gen(11);
    size_t at = 0;
    while (at < text.size()) {
        // Pieces of 0 to 199 bytes end at any offset within a block and may span several blocks;
        // the minimum keeps the last one inside the text.
        size_t piece = std::min<size_t>(gen() % 200, text.size() - at);  // 0-length pieces too
        context.update(text.data() + at, static_cast<MD5::size_type>(piece));
        at += piece;
    }
    context.finalize();
    EXPECT_EQ(context.hexdigest(), systemMd5(text));
}

TEST(MD5, UnfinishedContextHasNoDigestAndFinishedOneIgnoresMore) {
    MD5 context;
    context.update("ab", 2);
    // Before finalize() the digest reads as an empty string.
    EXPECT_EQ(context.hexdigest(), "");
    // Uses the unsigned char overload on the same context, so "ab" and "c" together must give the
    // digest of "abc".
    context.update(reinterpret_cast<const unsigned char*>("c"), 1);
    context.finalize();
    EXPECT_EQ(context.hexdigest(), "900150983cd24fb0d6963f7d28e17f72");

    context.update("more", 4);
    context.finalize();
    EXPECT_EQ(context.hexdigest(), "900150983cd24fb0d6963f7d28e17f72");

    std::ostringstream out;
    out << context;
    EXPECT_EQ(out.str(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5, DigestsEmbeddedNulBytes) {
    // The explicit length keeps all three bytes; without it the string would end at the NUL and
    // hold only "a".
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(md5(withNul), systemMd5(withNul));
    EXPECT_NE(md5(withNul), md5("a"));
}
