// Damaged pictures, text and numbers that the fuzzers stopped on: each is refused with
// one warning (or read as the replacement character, or a saturated number), never handed
// on to code that misbehaves on it. The picture fixtures are in the fuzzers' input form: their first byte is the
// fuzzer's own choice (the file name, or the packing) and the picture follows.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/io/Image.h"
#include "engine/scene/EmbeddedImage.h"
#include "engine/text/Utf8.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// The picture of a fuzzer input: everything after its first byte.
std::vector<uint8_t> pictureOf(const std::string& fixture) {
    std::ifstream in(testenv::fixture(fixture), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GT(bytes.size(), 1u) << fixture;
    if (!bytes.empty()) bytes.erase(bytes.begin());
    return bytes;
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* const kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (n > 1) v |= uint32_t(bytes[i + 1]) << 8;
        if (n > 2) v |= bytes[i + 2];
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

}  // namespace

TEST(DamagedPng, RefusedWithOneWarningBeforeTheDecoderRunsIntoIt) {
    struct Case {
        const char* fixture;
    };
    const Case cases[] = {
        // A chunk length of a gigabyte in an 85-byte file: a decoder that grows its buffer
        // by what a chunk claims would ask for a gigabyte.
        {"fuzz/image/png_chunk_claims_a_gigabyte"},
        // An empty first data chunk: a decoder that copies it from a buffer it has not made
        // yet runs into undefined behaviour (which stops the sanitizer build).
        {"fuzz/image/png_empty_first_data_chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::vector<uint8_t> png = pictureOf(c.fixture);
        LogCapture log;
        Image image = decodeImageBytes(png.data(), png.size(), "damaged.png");
        EXPECT_TRUE(image.empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("damaged.png"), std::string::npos) << log.lines()[0];
    }
}

TEST(DamagedEmbeddedPicture, OnlyPngIsReadAndEveryOtherFormatIsOneWarning) {
    struct Case {
        const char* fixture;
        int width, height;  // 0 x 0: refused with one warning
    };
    const Case cases[] = {
        // Any other format went to SDL_image's guessing, whose loaders crash, leak or
        // allocate gigabytes on a few bytes (a 1 x 1 GIF was read).
        {"fuzz/embedded_image/gif_1x1", 0, 0},
        {"fuzz/embedded_image/bmp_header_claims_30000x30000", 0, 0},
        // The engine reads no TIFF of its own, so TIFF is refused too, whole or damaged
        // (a TIFF loader believed the first of two sizes: a 4.9 GB picture).
        {"fuzz/embedded_image/tiff_3x2", 0, 0},
        {"fuzz/embedded_image/tiff_claims_30000x30000", 0, 0},
        {"fuzz/embedded_image/tiff_names_its_size_twice", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        LogCapture log;
        Image image = decodeEmbeddedImage(base64(pictureOf(c.fixture)), "rain.plist");
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        if (c.width == 0) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find("rain.plist"), std::string::npos) << log.lines()[0];
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST(DamagedUtf8, OverlongSurrogateAndOutOfRangeSequencesDecodeAsTheReplacementCharacter) {
    struct Case {
        const char* bytes;
        char32_t expected;
    };
    const Case cases[] = {
        {"\xC3\xA9", 0xE9},               // é, for contrast
        {"\xF0\x9F\xA5\xB7", 0x1F977},    // ninja
        {"\xC0\x80", 0xFFFD},             // an over-long NUL came out as 0
        {"\xE0\x80\xAF", 0xFFFD},         // an over-long "/"
        {"\xED\xA0\x80", 0xFFFD},         // a lone surrogate
        {"\xF4\x90\x80\x80", 0xFFFD},     // past U+10FFFF
        {"\xF7\xBF\xBF\xBF", 0xFFFD},     // far past it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::decodeAt(c.bytes, 0), c.expected) << c.bytes;
    }
}

TEST(DamagedNumbers, ANumberBeyondIntSaturatesAndNaNReadsAsZero) {
    // A frame list's format written as 5.5e20: the cast to int was undefined (and gave
    // INT_MIN here), so a huge number could read as a negative one.
    struct Case {
        Value value;
        int expected;
    };
    const Case cases[] = {
        {Value(5.5e20), INT_MAX},          {Value(-5.5e20), INT_MIN},        {Value(3e9f), INT_MAX},
        {Value(std::nan("")), 0},          {Value(-7.9), -7},                {Value("99999999999"), INT_MAX},
        {Value("-99999999999"), INT_MIN},  {Value(2147483647.0), INT_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.asInt(), c.expected) << c.value.asDouble();
}
