#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <thread>

#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/io/BackgroundDecoder.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "support/DecodeGate.h"
#include "support/SheetWriter.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testenv::makeTempDir("texture");
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(dir_);
        AssetLocator::instance().addSearchPath("Resources");
        resetWarningCounts();
    }
    void TearDown() override {
        testenv::waitForDecodes();
        TextureCache::instance().setDecodeAhead(false);
        TextureCache::instance().removeAllTextures();
        Texture::collectFinishedDecodes();
        AssetLocator::instance().reset();
        std::filesystem::remove_all(dir_);
    }
    std::string dir_;
};

TEST_F(TextureTest, PixelsAreDecodedOnFirstUseOnly) {
    Image pattern = testenv::patternImage(9, 4);
    std::string path = dir_ + "/t.pvr.ccz";
    testenv::writeFile(path, testenv::makeCcz(testenv::makePvr(pattern)));
    Texture* t = Texture::createFromFile(path);
    ASSERT_NE(t, nullptr);
    // The caller owns this one reference, which is why the test ends with release().
    EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_EQ(t->getPixelsWide(), 9);
    EXPECT_EQ(t->getContentSize(), Size(9, 4));
    EXPECT_EQ(t->getKey(), path);
    EXPECT_FALSE(t->isDecoded());
    EXPECT_EQ(t->image().rgba, pattern.rgba);
    EXPECT_TRUE(t->isDecoded());
    t->dropPixels();
    EXPECT_FALSE(t->isDecoded());
    // The pixels were dropped just above, so this call has to decode the file a second time.
    EXPECT_EQ(t->image().width, 9);
    t->release();
}

TEST_F(TextureTest, ABodyThatFailsLateWarnsOnceAndStaysEmpty) {
    // The headers are sound, so loading succeeds; the damage shows only when drawing.
    std::vector<uint8_t> ccz = testenv::makeCcz(testenv::makePvr(testenv::patternImage(64, 64)));
    // The headers sit at the front, so cutting 20 bytes off the end harms only the compressed
    // body.
    ccz.resize(ccz.size() - 20);
    std::string path = dir_ + "/late.pvr.ccz";
    testenv::writeFile(path, ccz);
    LogCapture capture;
    Texture* t = Texture::createFromFile(path);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(t->image().empty());
    // Asking again must give the same empty image without a second log line.
    EXPECT_TRUE(t->image().empty());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("late.pvr.ccz"), std::string::npos);
    t->release();
}

// Decoding ahead: the pixels are decoded on a worker and handed to the texture only on
// the main thread, where a failure gives its one warning; a texture needed before its
// decode is back takes it at once; a texture gone before its decode is back is forgotten.
TEST_F(TextureTest, DecodesAheadAreHandedBackOnTheMainThread) {
    Image pattern = testenv::patternImage(9, 4);
    std::vector<uint8_t> late = testenv::makeCcz(testenv::makePvr(testenv::patternImage(64, 64)));
    late.resize(late.size() - 20);
    testenv::writeFile(dir_ + "/Resources/good.pvr.ccz", testenv::makeCcz(testenv::makePvr(pattern)));
    testenv::writeFile(dir_ + "/Resources/late.pvr.ccz", late);
    testenv::writeFile(dir_ + "/Resources/gone.pvr.ccz", testenv::makeCcz(testenv::makePvr(pattern)));
    TextureCache& cache = TextureCache::instance();
    cache.setDecodeAhead(true);
    LogCapture capture;
    Texture* good = cache.addImage("good.pvr.ccz");
    Texture* bad = cache.addImage("late.pvr.ccz");
    Texture* gone = cache.addImage("gone.pvr.ccz");
    ASSERT_TRUE(good && bad && gone);
    EXPECT_TRUE(good->isDecoding());
    EXPECT_EQ(Texture::decodesInFlight(), 3u);
    cache.removeTextureForKey("gone.pvr.ccz");  // destroyed with its decode under way or done
    ASSERT_TRUE(testenv::waitForDecodes());
    EXPECT_TRUE(capture.lines().empty());  // the workers log nothing
    EXPECT_FALSE(good->isDecoded());       // nor do they write into a texture

    Texture::collectFinishedDecodes();
    EXPECT_EQ(Texture::decodesInFlight(), 0u);
    EXPECT_TRUE(good->isDecoded());
    EXPECT_EQ(good->image().rgba, pattern.rgba);
    EXPECT_TRUE(bad->decodeFailed());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("late.pvr.ccz"), std::string::npos);
    EXPECT_TRUE(bad->image().empty());
    EXPECT_EQ(capture.lines().size(), 1u);  // not tried again

    // Needed while a worker holds it: the texture waits for that decode, not a second one.
    testenv::writeFile(dir_ + "/Resources/held.pvr.ccz", testenv::makeCcz(testenv::makePvr(pattern)));
    {
        testenv::DecodeGate gate("held.pvr.ccz");
        Texture* held = cache.addImage("held.pvr.ccz");
        ASSERT_TRUE(gate.waitUntilHeld());
        std::thread opener([&gate] { gate.open(); });
        EXPECT_EQ(held->image().rgba, pattern.rgba);
        opener.join();
        EXPECT_FALSE(held->isDecoding());
    }
    Texture::collectFinishedDecodes();
    EXPECT_EQ(Texture::decodesInFlight(), 0u);
    EXPECT_EQ(BackgroundDecoder::instance().outstanding(), 0u);
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(TextureTest, BadHeaderGivesNullAndOneLine) {
    testenv::writeText(dir_ + "/bad.png", "not a picture");
    LogCapture capture;
    EXPECT_EQ(Texture::createFromFile(dir_ + "/bad.png"), nullptr);
    // An empty image is refused just as an undecodable file is; each of the two failures logs one
    // line, hence 2 below.
    EXPECT_EQ(Texture::createFromImage(Image(), "generated"), nullptr);
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(TextureTest, RendererDataIsFreedWithTheTexture) {
    static int freed = 0;
    // The counter is static so that the captureless deleters can reach it, and it is set back here
    // in case the test runs again in one process.
    freed = 0;
    Texture* t = Texture::createFromImage(testenv::patternImage(2, 2), "generated:2x2");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isDecoded());
    int a = 1, b = 2;
    t->setRendererData(&a, [](void*) { ++freed; });
    EXPECT_EQ(t->rendererData(), &a);
    t->setRendererData(&b, [](void*) { ++freed; });  // replacing frees the old data
    EXPECT_EQ(freed, 1);
    // The last release runs the deleter of b, taking the count from 1 to 2.
    t->release();
    EXPECT_EQ(freed, 2);
}

TEST_F(TextureTest, CacheKeysAreResolvedPaths) {
    auto& cache = TextureCache::instance();
    std::string full = dir_ + "/Resources/Shop.pvr.ccz";
    testenv::writeFile(full, testenv::makeCcz(testenv::makePvr(testenv::patternImage(4, 4))));
    // The short name is found through the Resources search path, but the key becomes the full
    // path.
    Texture* t = cache.addImage("Shop.pvr.ccz");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getKey(), full);
    EXPECT_EQ(cache.addImage("Resources/Shop.pvr.ccz"), t);  // another name, the same file
    EXPECT_EQ(cache.textureForKey(full), t);
    EXPECT_EQ(cache.textureCount(), 1u);

    LogCapture capture;
    EXPECT_EQ(cache.addImage("Absent.pvr.ccz"), nullptr);
    // A plain key query logs nothing: the two lines counted below come from the two failed
    // addImage calls.
    EXPECT_EQ(cache.textureForKey("Absent.pvr.ccz"), nullptr);
    testenv::writeText(dir_ + "/Resources/Bad.pvr.ccz", "CCZ!");
    EXPECT_EQ(cache.addImage("Bad.pvr.ccz"), nullptr);
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_NE(capture.lines()[0].find("Absent.pvr.ccz"), std::string::npos);
    EXPECT_NE(capture.lines()[1].find("Bad.pvr.ccz"), std::string::npos);

    // A texture whose file has gone can still be removed by its key.
    std::filesystem::remove(full);
    AssetLocator::instance().setSearchPaths({"Resources"});
    cache.removeTextureForKey(full);
    EXPECT_EQ(cache.textureCount(), 0u);
}

TEST_F(TextureTest, GeneratedTexturesLiveUnderTheirKey) {
    auto& cache = TextureCache::instance();
    Texture* t = Texture::createFromImage(testenv::patternImage(3, 3), "label:hello");
    cache.addTexture("label:hello", t);
    // The cache holds its own reference, so the texture survives this release. It is then held by
    // the cache alone, which is what makes removeUnusedTextures drop it.
    t->release();
    EXPECT_EQ(cache.textureForKey("label:hello"), t);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForKey("label:hello"), nullptr);
}

}  // namespace

namespace {

// The rows where a renderer may cut a picture after its frames were noted, as a string of
// '|' (may cut before this row) and '.' (may not), rows 0 .. height.
std::string cuts(const engine::Texture& t, int height) {
    std::string out;
    for (int row = 0; row <= height; ++row) out += t.canCutAt(row) ? '|' : '.';
    return out;
}

}  // namespace

// Frames cut from a picture keep their rows together: spans that overlap merge, spans that
// only touch leave a cut between them, and a turned frame covers its width in rows.
TEST_F(TextureTest, FramesKeepTheirRowsTogetherForARendererThatCutsThePicture) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> spans;
        const char* want;  // rows 0 .. 10
    } cases[] = {
        {"nothing noted", {}, "|||||||||||"},
        {"one span", {{2, 5}}, "|||..||||||"},
        {"touching spans", {{2, 5}, {5, 8}}, "|||..|..|||"},
        {"overlapping spans, given out of order", {{6, 9}, {2, 7}}, "|||......||"},
        {"a span inside another", {{1, 9}, {3, 4}}, "||.......||"},
        {"one row, and beyond the picture", {{4, 5}, {8, 30}}, "|||||||||.|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> t(Texture::createFromImage(testenv::patternImage(2, 10), "rows"));
        t->release();
        for (auto [top, bottom] : c.spans) t->keepRowsTogether(top, bottom);
        EXPECT_EQ(cuts(*t, 10), c.want);
    }
    RefPtr<Texture> t(Texture::createFromImage(testenv::patternImage(8, 10), "frames"));
    t->release();
    SpriteFrame::create(t.get(), Rect(0, 1, 3, 2), false, Vec2(), Size(3, 2));  // rows 1-2
    SpriteFrame::create(t.get(), Rect(0, 5, 4, 2), true, Vec2(), Size(4, 2));   // turned: rows 5-8
    EXPECT_EQ(cuts(*t, 10), "||.|||...||");
    AutoreleasePool::instance().drain();
}
