/*
 * Checks how frame-list plists are read: four layouts of frame entries, single frames that are
 * left out, lists that are refused as a whole, and the parser for braced numbers. A test puts XML
 * text together, writes it below the Resources search path, loads it through FrameCache, then
 * inspects the cached frames and the captured log. Frame rectangles are judged against a texture
 * 64 wide and 32 high. A bad frame costs only itself, while a bad list leaves nothing behind in
 * the frame cache, and in either case the log gets a single warning.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/FrameList.h"
#include "engine/scene/TextureCache.h"
#include "support/SheetWriter.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// Both arguments are pasted in as raw XML without escaping, so callers pass complete pairs of key
// and value.
std::string plist(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

class FrameListTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testenv::makeTempDir("framelist");
        AssetLocator::instance().reset();
        AssetLocator::instance().setRoot(dir_);
        AssetLocator::instance().addSearchPath("Resources");
        // One 64 x 32 texture serves every list below.
        testenv::writeFile(dir_ + "/Resources/T.pvr.ccz",
                           testenv::makeCcz(testenv::makePvr(testenv::patternImage(64, 32))));
        resetWarningCounts();
    }
    void TearDown() override {
        // Cached frames hold the texture, so they are dropped before the texture cache and the
        // pool, and the files go last.
        FrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        AutoreleasePool::instance().drain();
        AssetLocator::instance().reset();
        std::filesystem::remove_all(dir_);
    }
    // Writes into the search path, so addSheet finds the list by its bare name. Writing the same
    // name again replaces the earlier list.
    void writeList(const std::string& name, const std::string& text) {
        testenv::writeText(dir_ + "/Resources/" + name, text);
    }
    FrameCache& frames() { return FrameCache::instance(); }
    std::string dir_;
};

TEST_F(FrameListTest, ReadsTheCustomaryLayouts) {
    // Format 0 keeps each number under its own key. The original width is given as -12 on purpose:
    // the sign is dropped, and 12 is expected below.
    writeList("F0.plist", plist("<key>zero.png</key><dict><key>x</key><integer>1</integer><key>y</key>"
                                "<integer>2</integer><key>width</key><integer>10</integer><key>height</key>"
                                "<integer>8</integer><key>offsetX</key><real>0.5</real><key>offsetY</key>"
                                "<real>-1</real><key>originalWidth</key><integer>-12</integer>"
                                "<key>originalHeight</key><integer>10</integer></dict>",
                                "<key>format</key><integer>0</integer>"
                                "<key>textureFileName</key><string>T.pvr.ccz</string>"));
    // Format 1 packs the numbers into braced strings, here with spaces after the commas, and this
    // list names its texture under realTextureFileName instead of textureFileName.
    writeList("F1.plist", plist("<key>one.png</key><dict><key>frame</key><string>{{20, 0}, {4, 6}}</string>"
                                "<key>offset</key><string>{1,2}</string><key>sourceSize</key>"
                                "<string>{6,8}</string></dict>",
                                "<key>format</key><integer>1</integer>"
                                "<key>realTextureFileName</key><string>T.pvr.ccz</string>"));
    // Rotated: 30 wide and 10 high as a picture, 10 x 30 in the texture.
    writeList("F2.plist", plist("<key>two.png</key><dict><key>frame</key><string>{{50,0},{30,10}}</string>"
                                "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
                                "<key>sourceSize</key><string>{30,10}</string></dict>",
                                "<key>format</key><integer>2</integer>"
                                "<key>textureFileName</key><string>T.pvr.ccz</string>"));
    // Format 3 uses its own key names and adds aliases, which are further names for the same
    // frame.
    writeList("F3.plist", plist("<key>three.png</key><dict><key>aliases</key><array><string>three-b.png</string>"
                                "</array><key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key>"
                                "<string>{5,5}</string><key>spriteSourceSize</key><string>{7,7}</string>"
                                "<key>textureRect</key><string>{{0,20},{5,5}}</string><key>textureRotated</key>"
                                "<false/></dict>",
                                "<key>format</key><integer>3</integer>"
                                "<key>textureFileName</key><string>T.pvr.ccz</string>"));
    LogCapture capture;
    for (const char* sheet : {"F0.plist", "F1.plist", "F2.plist", "F3.plist"}) frames().addSheet(sheet);
    // The text after the check is evaluated only on failure, so taking the first line never
    // touches an empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
    // Four lists name the same file, so they must share one cached texture.
    EXPECT_EQ(TextureCache::instance().textureCount(), 1u);

    SpriteFrame* zero = frames().findFrame("zero.png");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->getRect(), Rect(1, 2, 10, 8));
    EXPECT_EQ(zero->getOffset(), Vec2(0.5f, -1));
    EXPECT_EQ(zero->getOriginalSize(), Size(12, 10));

    SpriteFrame* one = frames().findFrame("one.png");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getRect(), Rect(20, 0, 4, 6));
    EXPECT_EQ(one->getOffset(), Vec2(1, 2));
    EXPECT_EQ(one->getOriginalSize(), Size(6, 8));

    SpriteFrame* two = frames().findFrame("two.png");
    ASSERT_NE(two, nullptr);
    // The stored rectangle keeps the picture's size, 30 by 10, although the frame covers 10 by 30
    // in the texture: x 50 to 60 and y 0 to 30, which fits. Read without the turn it would reach x
    // 80, so code that samples the texture must swap width and height for rotated frames.
    EXPECT_TRUE(two->isRotated());
    EXPECT_EQ(two->getRect(), Rect(50, 0, 30, 10));  // as in the file
    EXPECT_EQ(two->getOriginalSize(), Size(30, 10));

    SpriteFrame* three = frames().findFrame("three.png");
    ASSERT_NE(three, nullptr);
    // Same pointer, not a copy: the alias is a second entry for one frame object.
    EXPECT_EQ(frames().findFrame("three-b.png"), three);
    EXPECT_EQ(three->getOriginalSize(), Size(7, 7));
    // Aliases have to leave with their sheet, or a lookup would still find a frame of an unloaded
    // list.
    frames().removeSheet("F3.plist");
    EXPECT_EQ(frames().findFrame("three-b.png"), nullptr);
}

TEST_F(FrameListTest, FramesOutsideTheTextureAreLeftOutWithOneWarning) {
    // The first frame fills the texture exactly, so touching the edges is allowed. The others fail
    // for different reasons: 60 + 5 is 65, past 64; turned, 40 + 30 is 70; one starts at -1; one
    // has three numbers instead of four; and one holds nan, which is not a usable number.
    writeList("Out.plist",
              plist("<key>ok.png</key><dict><key>frame</key><string>{{0,0},{64,32}}</string></dict>"
                    "<key>wide.png</key><dict><key>frame</key><string>{{60,0},{5,5}}</string></dict>"
                    // Fits unrotated, but rotated it covers 30 x 5 from x 40: past the right edge.
                    "<key>turned.png</key><dict><key>frame</key><string>{{40,0},{5,30}}</string>"
                    "<key>rotated</key><true/></dict>"
                    "<key>negative.png</key><dict><key>frame</key><string>{{-1,0},{2,2}}</string></dict>"
                    "<key>garbled.png</key><dict><key>frame</key><string>{{0,0},{2}}</string></dict>"
                    "<key>nan.png</key><dict><key>frame</key><string>{{nan,0},{2,2}}</string></dict>",
                    "<key>format</key><integer>2</integer><key>textureFileName</key><string>T.pvr.ccz</string>"));
    LogCapture capture;
    EventRecorder events;
    frames().addSheet("Out.plist");
    // Leaving frames out does not make the load fail: the sheet counts as loaded and its event is
    // recorded.
    EXPECT_TRUE(frames().isSheetLoaded("Out.plist"));
    EXPECT_EQ(frames().frameCount(), 1u);
    EXPECT_NE(frames().findFrame("ok.png"), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("Out.plist"), std::string::npos);
    // The five bad frames are summed up in one line, so a badly damaged list cannot flood the log.
    EXPECT_NE(capture.lines()[0].find("5 frames"), std::string::npos) << capture.lines()[0];
    EXPECT_EQ(events.count("addSheet Out.plist"), 1);
}

TEST_F(FrameListTest, UnusableListsAreRefusedWithOneWarning) {
    std::string manyFrames;
    // The loop includes the limit itself, so it makes exactly one frame more than is allowed.
    for (size_t i = 0; i <= kMaxFramesPerList; ++i) manyFrames += "<key>f" + std::to_string(i) + "</key><dict/>";
    const std::string tex = "<key>textureFileName</key><string>T.pvr.ccz</string>";
    // Pairs a label for failure messages with the list text. The truncated case keeps 90
    // characters, which end inside the opening dict tag that follows the a.png key, so the XML is
    // never closed.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"truncated", plist("<key>a.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>", tex)
                          .substr(0, 90)},
        {"not a dict", "<plist><array/></plist>"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"unknown format", plist("", "<key>format</key><integer>7</integer>" + tex)},
        {"missing texture", plist("", "<key>textureFileName</key><string>Gone.pvr.ccz</string>")},
        {"texture outside the assets", plist("", "<key>textureFileName</key><string>../Up.pvr.ccz</string>")},
        {"absolute texture", plist("", "<key>textureFileName</key><string>/etc/passwd</string>")},
        {"too many frames", plist(manyFrames, tex)},
    };
    // Beside the list, "../Up.pvr.ccz" would exist: it is refused for climbing, not for lacking.
    testenv::writeFile(dir_ + "/Up.pvr.ccz", testenv::makeCcz(testenv::makePvr(testenv::patternImage(2, 2))));
    // The same file name serves each case. That works because a refused list is not remembered as
    // loaded, so the next addSheet reads the file again. The log capture and the event recorder
    // are created inside the loop so that each case is counted alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeList("Bad.plist", c.text);
        LogCapture capture;
        EventRecorder events;
        frames().addSheet("Bad.plist");
        EXPECT_FALSE(frames().isSheetLoaded("Bad.plist"));
        EXPECT_EQ(frames().frameCount(), 0u);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find("Bad.plist"), std::string::npos) << capture.lines()[0];
        // A refused list records no addSheet event, unlike a list that merely lost some frames.
        EXPECT_TRUE(events.events().empty());
    }
    LogCapture capture;
    frames().addSheet("Absent.plist");
    // An absent list has its own message and warning kind, apart from lists that exist but cannot
    // be used.
    EXPECT_EQ(capture.count("[engine] missing sheet Absent.plist"), 1);
    EXPECT_EQ(warningCount(WarningKind::MissingSheet), 1);
}

TEST_F(FrameListTest, TextureBesideItsListIsFoundOffTheSearchPaths) {
    // This folder lies under the root, but no search path leads into it. The list is therefore
    // asked for with its folder, and its texture has to be looked for where the list was found.
    testenv::writeSheet(dir_ + "/particles", "Rain", {{"drop.png", 3, 3}});
    frames().addSheet("particles/Rain.plist");
    ASSERT_NE(frames().findFrame("drop.png"), nullptr);
    EXPECT_EQ(frames().findFrame("drop.png")->getTexture()->getKey(), dir_ + "/particles/Rain.pvr.ccz");
}

TEST(NumberTuple, ParsesBracedNumbersOnly) {
    float n[4];
    EXPECT_TRUE(parseNumberTuple("{{1,2},{3,4}}", n, 4));
    // Nested braces are flattened, so the four numbers arrive in reading order and the last one is
    // 4.
    EXPECT_EQ(n[3], 4);
    // Spaces around braces and numbers, leading signs and exponents are accepted: +2e1 reads as
    // 20.
    EXPECT_TRUE(parseNumberTuple(" { -1.5 , +2e1 } ", n, 2));
    EXPECT_EQ(n[0], -1.5f);
    EXPECT_EQ(n[1], 20);
    // The count must match exactly, so with two wanted, three numbers fail just as none do.
    // Unbalanced braces, an empty place between commas, a missing comma, letters and infinity are
    // refused as well.
    for (const char* bad : {"", "{}", "{1,2", "{1,2}}", "{1,,2}", "{1,2,3}", "{a,b}", "{1 2}", "{inf,1}"})
        EXPECT_FALSE(parseNumberTuple(bad, n, 2)) << bad;
}

}  // namespace
