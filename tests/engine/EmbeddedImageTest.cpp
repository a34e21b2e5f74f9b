// Pictures embedded in particle descriptions go through the same PNG decoder as picture
// files: anything else (XPM, GIF, BMP, TIFF) is refused with one warning naming the
// description, and the particle system is made anyway, drawing plain squares.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/EmbeddedImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "support/DrawRecorder.h"
#include "support/EngineFixture.h"
#include "support/SheetWriter.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// A file that cannot be opened yields an empty vector, not an error.
std::vector<uint8_t> readFixture(const std::string& name) {
    std::ifstream in(testenv::fixture(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Compresses in a single deflate call. Window bits of 15 + 16 ask zlib for a gzip header and
// trailer instead of the zlib ones.
std::vector<uint8_t> gzipped(const std::vector<uint8_t>& bytes) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The buffer starts at zlib's upper bound plus some slack, because Z_FINISH returns
    // Z_STREAM_END in one call only if all the output fits. It is cut to total_out afterwards, so
    // no padding bytes follow the gzip trailer.
    std::vector<uint8_t> out(deflateBound(&z, uLong(bytes.size())) + 32);
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = uInt(bytes.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Packs three bytes into 24 bits and emits four 6-bit digits, with '=' for those that have no
// input byte. The single byte 0x4D gives v = 0x4D0000, digits 19 and 16, and so "TQ==".
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? k[v & 63] : '=';
    }
    return out;
}

// The image data is pasted into the XML unescaped, which works because base64 text contains
// neither '<' nor '&'.
std::string description(const std::string& imageData) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>maxParticles</key><integer>10</integer>\n"
           "<key>duration</key><real>-1.0</real>\n"
           "<key>particleLifespan</key><real>1.0</real>\n"
           "<key>startParticleSize</key><real>4.0</real>\n"
           "<key>textureImageData</key><string>" +
           imageData + "</string>\n</dict>\n</plist>\n";
}

class EmbeddedImageTest : public testenv::EngineTest {
protected:
    // The locator is pointed at the temporary directory after the base set-up, so a description
    // can be loaded by its bare file name.
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testenv::makeTempDir("embedded");
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(dir_);
    }
    // The textures and the locator's root are dropped before the base class tears down, and the
    // directory they refer to is deleted last.
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        AssetLocator::instance().reset();
        EngineTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    std::string dir_;
};

// The gzip flag mixes compressed and plain payloads among both accepted and refused pictures, so
// neither form decides the outcome. Two of the refused cases are .png files, which shows that the
// extension alone is not enough.
TEST_F(EmbeddedImageTest, OnlyPngIsReadAndEveryOtherPictureIsOneWarning) {
    struct Case {
        const char* fixture;
        bool gzip;
        bool decodes;
    } cases[] = {
        {"io/rgba3x2.png", true, true},
        {"io/rgb2x1.png", false, true},
        {"io/tiny.xpm", false, false},
        {"io/tiny.gif", true, false},
        {"io/tiny.bmp", false, false},
        {"io/tiny.tif", true, false},
        {"io/reserved-deflate-block.png", true, false},
        {"io/claims-8192x8192.png", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::vector<uint8_t> bytes = readFixture(c.fixture);
        ASSERT_FALSE(bytes.empty());
        const std::string text = base64(c.gzip ? gzipped(bytes) : bytes);
        // A new capture for each case keeps the count of exactly one warning from including
        // earlier cases.
        LogCapture capture;
        Image image = decodeEmbeddedImage(text, "flame.plist");
        EXPECT_EQ(image.empty(), !c.decodes);
        if (c.decodes) {
            EXPECT_TRUE(capture.lines().empty());
            // The pixels must equal those of the same fixture decoded as an ordinary picture file,
            // so base64 and gzip have to be undone without loss.
            EXPECT_EQ(image.rgba, decodeImage(testenv::fixture(c.fixture)).rgba);
            continue;
        }
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find("flame.plist"), std::string::npos) << capture.lines()[0];
    }
}

// All four fixtures have the stem "tiny", so each pass writes tiny.plist again before creating the
// system from it. The capture is opened before create, because the refusal is reported while the
// system is being made, not when it is drawn.
TEST_F(EmbeddedImageTest, ASystemWhosePictureIsRefusedIsMadeAndDrawsPlainSquares) {
    for (const char* fixture : {"io/tiny.gif", "io/tiny.xpm", "io/tiny.bmp", "io/tiny.tif"}) {
        SCOPED_TRACE(fixture);
        const std::string name = std::filesystem::path(fixture).stem().string() + ".plist";
        testenv::writeText(dir_ + "/" + name, description(base64(gzipped(readFixture(fixture)))));
        LogCapture capture;
        Scene* scene = runScene();
        ParticleSystem* system = ParticleSystem::create(name);
        ASSERT_FALSE(system->isEmpty());
        EXPECT_EQ(system->getTexture(), nullptr);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find(name), std::string::npos) << capture.lines()[0];

        system->setPosition(100, 100);
        scene->addChild(system);
        testenv::DrawRecorder recorder;
        // The recorder is local to this pass, so the director must let go of it before the pass
        // ends; otherwise it would keep a pointer to a destroyed object. With no texture, the
        // particles have to arrive as solids and none as textured quads.
        Director::getInstance()->setRenderer(&recorder);
        frames(30);
        Director::getInstance()->setRenderer(nullptr);
        EXPECT_TRUE(recorder.quads.empty());
        EXPECT_FALSE(recorder.solids.empty());
        EXPECT_EQ(capture.lines().size(), 1u);  // drawing adds nothing
    }
}

}  // namespace
