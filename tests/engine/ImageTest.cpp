/*
 * Checks the image decoder, the header-only size reader and the PNG writer against stored fixtures
 * and against files assembled in memory. Tests on sound files compare whole pixel buffers, with
 * expectedAfter predicting what the 16-bit formats lose. Tests on damaged files open a LogCapture,
 * decode, count the lines, then clear the capture before asking readImageSize about the same file.
 * That order matters because both calls log their refusals and the counts are exact. The offsets
 * given to put32 are positions in the 52-byte PVR header, so they depend on that layout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "support/SheetWriter.h"
#include "support/TestEnvironment.h"

using namespace engine;
using testenv::PvrFormat;

namespace {

// What a channel reads back as after being stored with bits bits.
uint8_t roundTrip(uint8_t v, int bits) {
    // Keeps the top bits of v, then the loop repeats them downwards until the byte is full, so
    // that the largest stored value reads back as 255 and not as 248. With v = 100 and 5 bits, q
    // is 12; the shifts are 3 and -2, giving 96 | 3 = 99. With 4 bits q is 6 and the result is
    // 0x66 = 102.
    unsigned q = v >> (8 - bits);
    unsigned out = 0;
    for (int shift = 8 - bits; shift > -bits; shift -= bits) out |= shift >= 0 ? q << shift : q >> -shift;
    return uint8_t(out);
}

// Predicts a PVR round trip. RGBA8888 passes through untouched, since neither branch matches it,
// and RGB565 has no room for alpha, so its pixels come back opaque.
Image expectedAfter(const Image& in, PvrFormat format) {
    Image out = in;
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        uint8_t* p = &out.rgba[i];
        if (format == PvrFormat::RGBA4444) {
            for (int c = 0; c < 4; ++c) p[c] = roundTrip(p[c], 4);
        } else if (format == PvrFormat::RGB565) {
            p[0] = roundTrip(p[0], 5);
            p[1] = roundTrip(p[1], 6);
            p[2] = roundTrip(p[2], 5);
            p[3] = 255;
        }
    }
    return out;
}

// Overwrites four existing bytes, least significant first, and never grows the vector, so at + 4
// must not pass its end. Writing 17 at 28 leaves 11 00 00 00 in bytes 28 to 31.
void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testenv::makeTempDir("image"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        testenv::writeFile(dir_ + "/" + name, bytes);
        return dir_ + "/" + name;
    }
    std::string dir_;
};

TEST_F(ImageTest, PngDecodesToRgbaTopRowFirst) {
    Image img = decodeImage(testenv::fixture("io/rgba3x2.png"));
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    // The second row starts with a half-transparent white pixel, so a decoder that dropped or
    // premultiplied alpha would fail here: premultiplying would turn 255, 255, 255, 128 into 128,
    // 128, 128, 128.
    std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                     255, 255, 255, 128, 0, 0, 0, 0, 100, 100, 100, 255};
    EXPECT_EQ(img.rgba, expected);

    Image rgb = decodeImage(testenv::fixture("io/rgb2x1.png"));
    EXPECT_EQ(rgb.rgba, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
    int w = 0, h = 0;
    EXPECT_TRUE(readImageSize(testenv::fixture("io/rgba3x2.png"), w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
}

TEST_F(ImageTest, EveryPvrPixelFormatDecodesRawAndCompressed) {
    Image pattern = testenv::patternImage(37, 5);  // odd width: rows are packed, not padded
    struct Case {
        PvrFormat format;
        const char* name;
    } cases[] = {{PvrFormat::RGBA8888, "rgba8888"}, {PvrFormat::RGBA4444, "rgba4444"}, {PvrFormat::RGB565, "rgb565"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image expected = expectedAfter(pattern, c.format);
        std::vector<uint8_t> pvr = testenv::makePvr(pattern, c.format);
        for (const std::string& file : {write(std::string(c.name) + ".pvr", pvr),
                                        write(std::string(c.name) + ".pvr.ccz", testenv::makeCcz(pvr))}) {
            LogCapture capture;
            Image img = decodeImage(file);
            EXPECT_EQ(img.width, 37);
            EXPECT_EQ(img.height, 5);
            EXPECT_EQ(img.rgba, expected.rgba);
            int w = 0, h = 0;
            EXPECT_TRUE(readImageSize(file, w, h));
            EXPECT_EQ(w, 37);
            EXPECT_EQ(h, 5);
            // The capture spans both the decode and the size read, so a sound file must pass
            // through the two without a log line.
            EXPECT_TRUE(capture.lines().empty());
        }
    }
}

TEST_F(ImageTest, SixteenBitWordsPutRedInTheTopBits) {
    // Words written by hand, not by our writer: little-endian, red in the top bits.
    struct Case {
        PvrFormat format;
        uint8_t lo, hi;
        std::vector<uint8_t> rgba;
    } cases[] = {
        {PvrFormat::RGBA4444, 0x0f, 0xf0, {255, 0, 0, 255}},   // 0xF00F
        {PvrFormat::RGBA4444, 0x80, 0x04, {0, 68, 136, 0}},    // 0x0480
        {PvrFormat::RGB565, 0x00, 0xf8, {255, 0, 0, 255}},     // 0xF800
        {PvrFormat::RGB565, 0xe0, 0x07, {0, 255, 0, 255}},     // 0x07E0
        {PvrFormat::RGB565, 0x1f, 0x00, {0, 0, 255, 255}},     // 0x001F
    };
    for (const Case& c : cases) {
        // makePvr supplies a valid header for one pixel, whose two bytes at 52 and 53 are then
        // replaced. The size check guards those two writes: 52 bytes of header plus one 16-bit
        // word is 54. In the word 0x0480 the nibbles 0, 4, 8, 0 widen to 0, 68, 136, 0.
        std::vector<uint8_t> pvr = testenv::makePvr(testenv::patternImage(1, 1), c.format);
        ASSERT_EQ(pvr.size(), 54u);
        pvr[52] = c.lo;
        pvr[53] = c.hi;
        Image img = decodeImageBytes(pvr.data(), pvr.size(), "word");
        EXPECT_EQ(img.rgba, c.rgba) << int(c.hi) << " " << int(c.lo);
    }
}

TEST_F(ImageTest, MetadataIsSkipped) {
    Image pattern = testenv::patternImage(4, 3);
    std::vector<uint8_t> pvr = testenv::makePvr(pattern);
    // One metadata block: a four-byte tag, a key of 1, a data length of 4 and four bytes of data,
    // 16 bytes in total. It sits between header and pixels, so the size at offset 48 has to be
    // raised with it, or those 16 bytes would be read as four pixels.
    std::vector<uint8_t> meta = {'P', 'V', 'R', 3, 1, 0, 0, 0, 4, 0, 0, 0, 9, 9, 9, 9};
    pvr.insert(pvr.begin() + 52, meta.begin(), meta.end());
    put32(pvr, 48, uint32_t(meta.size()));
    EXPECT_EQ(decodeImage(write("meta.pvr.ccz", testenv::makeCcz(pvr))).rgba, pattern.rgba);
}

TEST_F(ImageTest, LowerMipLevelsAreSkipped) {
    Image pattern = testenv::patternImage(4, 4);
    std::vector<uint8_t> pvr = testenv::makePvr(pattern);
    put32(pvr, 44, 3);                                 // levels 4x4, 2x2, 1x1
    // Level 0 comes first, so the decoder has to stop after its 4 x 4 pixels. The 20 bytes added
    // here must neither show up in the result nor count as an error.
    pvr.insert(pvr.end(), (4 + 1) * 4, uint8_t(7));  // their pixels
    EXPECT_EQ(decodeImage(write("mips.pvr.ccz", testenv::makeCcz(pvr))).rgba, pattern.rgba);
    EXPECT_EQ(decodeImage(write("mips.pvr", pvr)).rgba, pattern.rgba);
}

TEST_F(ImageTest, OlderPvrHeadersAreRead) {
    // Version 2: 2 x 2 RGBA8888 stored bottom row first.
    std::vector<uint8_t> v2(52, 0);
    // A version 2 header opens with its own length, 52, and carries its mark at 44. The mip count
    // at 12 stays 0, which means no levels below the first.
    put32(v2, 0, 52);
    put32(v2, 4, 2);                   // height
    put32(v2, 8, 2);                   // width
    put32(v2, 16, 0x12 | 0x10000);     // RGBA8888, flipped
    put32(v2, 20, 16);                 // data length
    put32(v2, 24, 32);                 // bits per pixel
    std::memcpy(&v2[44], "PVR!", 4);
    put32(v2, 48, 1);
    std::vector<uint8_t> bottom = {1, 1, 1, 1, 2, 2, 2, 2}, top = {3, 3, 3, 3, 4, 4, 4, 4};
    v2.insert(v2.end(), bottom.begin(), bottom.end());
    v2.insert(v2.end(), top.begin(), top.end());
    Image img = decodeImage(write("old.pvr.ccz", testenv::makeCcz(v2)));
    EXPECT_EQ(img.rgba, (std::vector<uint8_t>{3, 3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1, 2, 2, 2, 2}));
    LogCapture capture;
    put32(v2, 16, 0x12 | 0x200);  // twiddled: refused
    EXPECT_TRUE(decodeImage(write("twiddled.pvr", v2)).empty());
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(ImageTest, BrokenFilesGiveAnEmptyImageAndOneLineNamingThem) {
    Image pattern = testenv::patternImage(16, 16);
    std::vector<uint8_t> pvr = testenv::makePvr(pattern);
    std::vector<uint8_t> ccz = testenv::makeCcz(pvr);

    // Half of the compressed stream is enough to unpack the 52-byte header but not the pixels, so
    // the size read passes and the decode fails. The flipped byte in corrupt lies equally far in
    // and has the same effect.
    std::vector<uint8_t> truncated(ccz.begin(), ccz.begin() + std::ptrdiff_t(ccz.size() / 2));
    std::vector<uint8_t> corrupt = ccz;
    corrupt[corrupt.size() / 2] ^= 0x5a;
    std::vector<uint8_t> widerThanItsPixels = pvr;
    // 17 x 16 pixels need 1088 bytes where 1024 are present, so the header can be refused from the
    // sizes alone.
    put32(widerThanItsPixels, 28, 17);
    std::vector<uint8_t> hugeSides = pvr;
    put32(hugeSides, 24, 100000);
    put32(hugeSides, 28, 100000);
    std::vector<uint8_t> oddFormat = pvr;
    put32(oddFormat, 8, 0x12345678);
    std::vector<uint8_t> hugeMetadata = pvr;
    // Added to the 52-byte header in 32 bits, this length would wrap round to 36, so a bounds
    // check has to cope with the overflow.
    put32(hugeMetadata, 48, 0xfffffff0u);
    std::vector<uint8_t> png;
    {
        auto bytes = std::filesystem::file_size(testenv::fixture("io/rgba3x2.png"));
        png.resize(bytes);
        FILE* f = std::fopen(testenv::fixture("io/rgba3x2.png").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fread(png.data(), 1, png.size(), f), png.size());
        std::fclose(f);
    }
    // 40 bytes hold the 8-byte signature, the 25-byte IHDR chunk and 7 bytes of what follows:
    // width and height can be read, the pixels cannot.
    std::vector<uint8_t> truncatedPng(png.begin(), png.begin() + 40);
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};

    // Cases that pair a name with foreign contents, such as ccz-named.png, show that a file's
    // extension must agree with its bytes. decodeImageBytes has no extension to go by and judges
    // by the first bytes.
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        bool headerIsBad;  // readImageSize refuses it too
    } cases[] = {
        {"truncated.pvr.ccz", truncated, false},
        {"corrupt.pvr.ccz", corrupt, false},
        {"length-too-big.pvr.ccz", testenv::makeCcz(pvr, int64_t(pvr.size()) + 1000), true},
        {"length-too-small.pvr.ccz", testenv::makeCcz(pvr, int64_t(pvr.size()) - 4), true},
        {"length-tiny.pvr.ccz", testenv::makeCcz(pvr, 10), true},
        {"wider.pvr.ccz", testenv::makeCcz(widerThanItsPixels), true},
        {"wider.pvr", widerThanItsPixels, true},
        {"huge.pvr.ccz", testenv::makeCcz(hugeSides), true},
        {"format.pvr.ccz", testenv::makeCcz(oddFormat), true},
        {"metadata.pvr.ccz", testenv::makeCcz(hugeMetadata), true},
        {"header-only.pvr.ccz", std::vector<uint8_t>(ccz.begin(), ccz.begin() + 10), true},
        {"text.png", text, true},
        {"empty.png", {}, true},
        {"ccz-named.png", ccz, true},
        {"png-named.pvr.ccz", png, true},
        {"truncated.png", truncatedPng, false},
        {"text.pvr", text, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = write(c.file, c.bytes);
        LogCapture capture;
        // The counts carry over from case to case unless reset, and the check for exactly 1 below
        // needs them to start from zero.
        resetWarningCounts();
        EXPECT_TRUE(decodeImage(path).empty());
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find(path), std::string::npos) << capture.lines()[0];
        EXPECT_EQ(warningCount(WarningKind::MalformedAsset), 1);
        capture.clear();
        int w = -1, h = -1;
        EXPECT_EQ(readImageSize(path, w, h), !c.headerIsBad);
        EXPECT_EQ(capture.lines().size(), c.headerIsBad ? 1u : 0u);
    }
}

TEST_F(ImageTest, BytesAreTakenForWhatTheirFirstBytesSay) {
    Image pattern = testenv::patternImage(3, 3);
    std::vector<uint8_t> ccz = testenv::makeCcz(testenv::makePvr(pattern, PvrFormat::RGBA8888));
    EXPECT_EQ(decodeImageBytes(ccz.data(), ccz.size(), "memory").rgba, pattern.rgba);
    LogCapture capture;
    uint8_t junk[3] = {1, 2, 3};
    EXPECT_TRUE(decodeImageBytes(junk, sizeof junk, "junk-bytes").empty());
    EXPECT_TRUE(decodeImageBytes(nullptr, 0, "no-bytes").empty());
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_NE(capture.lines()[0].find("junk-bytes"), std::string::npos);
}

TEST_F(ImageTest, MissingFileIsOneLine) {
    LogCapture capture;
    EXPECT_TRUE(decodeImage(dir_ + "/absent.png").empty());
    int w, h;
    EXPECT_FALSE(readImageSize(dir_ + "/absent.png", w, h));
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_NE(capture.lines()[1].find("absent.png"), std::string::npos);
}

TEST_F(ImageTest, WrittenPngReadsBackIdentical) {
    Image pattern = testenv::patternImage(31, 7);
    std::string path = dir_ + "/shot.png";
    ASSERT_TRUE(writePng(path, pattern));
    Image back = decodeImage(path);
    EXPECT_EQ(back.width, 31);
    EXPECT_EQ(back.rgba, pattern.rgba);
    // Opened after the good write has been read back, so it counts the two failures alone: a
    // directory that does not exist and an image without pixels.
    LogCapture capture;
    EXPECT_FALSE(writePng(dir_ + "/no/such/folder/x.png", pattern));
    EXPECT_FALSE(writePng(dir_ + "/empty.png", Image()));
    EXPECT_EQ(capture.lines().size(), 2u);
}

}  // namespace

namespace {

// Damaged PNG files: each is refused with one warning naming it, by the decode and, when
// its header gives it away, by the header read that loading does. Every decode runs on a
// thread of its own, as the background decoder's workers do, so nothing a decoder kept
// from an earlier failure on the test's thread can stand in for a missing reason.
TEST_F(ImageTest, DamagedPngsAreRefusedWithOneLineNamingThem) {
    struct Case {
        const char* file;
        bool headerIsBad;  // refused at load, before a byte of pixels is allocated
    } cases[] = {
        {"io/reserved-deflate-block.png", false},  // its decoder fails without saying why
        {"io/claims-8192x8192.png", true},         // 256 MiB of pixels claimed by 69 bytes
        {"io/cut-in-idat.png", false},
        {"io/not-an-image.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = testenv::fixture(c.file);
        LogCapture capture;
        Image image;
        // join comes before image is looked at, so the worker has finished writing to it.
        std::thread([&] { image = decodeImage(path); }).join();
        EXPECT_TRUE(image.empty());
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find(path), std::string::npos) << capture.lines()[0];

        capture.clear();
        DecodeResult quiet;
        std::thread([&] { quiet = decodeImageQuietly(path, PixelOrder::BGRA); }).join();
        EXPECT_FALSE(quiet.ok());
        EXPECT_FALSE(quiet.error.empty());
        EXPECT_TRUE(capture.lines().empty());  // a worker's decode never logs

        int w = 0, h = 0;
        EXPECT_EQ(readImageSize(path, w, h), !c.headerIsBad);
        EXPECT_EQ(capture.lines().size(), c.headerIsBad ? 1u : 0u);
    }
}

TEST_F(ImageTest, QuietDecodeGivesEitherOrderAndReportsLikeTheLoudOne) {
    const std::string png = testenv::fixture("io/rgba3x2.png");
    DecodeResult bgra = decodeImageQuietly(png, PixelOrder::BGRA);
    ASSERT_TRUE(bgra.ok());
    EXPECT_EQ(bgra.image.order, PixelOrder::BGRA);
    // The first two pixels, red and green: red 255, 0, 0, 255 becomes 0, 0, 255, 255 in this
    // order, while green reads the same in both.
    EXPECT_EQ(std::vector<uint8_t>(bgra.image.rgba.begin(), bgra.image.rgba.begin() + 8),
              (std::vector<uint8_t>{0, 0, 255, 255, 0, 255, 0, 255}));
    setPixelOrder(bgra.image, PixelOrder::RGBA);
    EXPECT_EQ(bgra.image.rgba, decodeImage(png).rgba);

    LogCapture capture;
    const std::string absent = dir_ + "/absent.png";
    DecodeResult missing = decodeImageQuietly(absent);
    EXPECT_TRUE(missing.unreadable);
    // A quiet failure reported by its caller must produce the very line decodeImage writes, so
    // moving a decode to a worker leaves the log unchanged.
    reportDecodeFailure(absent, missing);
    EXPECT_TRUE(decodeImage(absent).empty());
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], capture.lines()[1]);
}

}  // namespace
