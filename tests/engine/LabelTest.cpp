/*
 * Checks how labels measure, wrap, find their font and draw. Widths come from a model that counts
 * code points, so expectations can be worked out by hand, or from real font files once
 * setUseFontMetrics(true) is called. Measuring happens at once, while rendering waits for
 * getTexture or a drawn frame; tests can therefore check sizes first and skip the drawing part
 * where no font is installed. FontLibrary and AssetLocator are shared singletons, so the fixture
 * resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/AssetLocator.h"
#include "engine/scene/Label.h"
#include "engine/scene/Texture.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/ModelTextMetrics.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "support/DrawRecorder.h"
#include "support/EngineFixture.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {

// The error_code overload answers false for a path that cannot be examined, where the other one
// could throw.
bool haveFont(const char* path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// True when text is whole UTF-8: no code point cut at either end.
bool wholeUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length; a continuation byte in that place gives 0 and fails,
        // which catches a cut at the front. A cut at the back shows as i + n past the end: E1 BB
        // without its third byte asks for 3 and has 2.
        size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Looks at alpha alone, every fourth byte from index 3, because the colour does not tell whether a
// glyph was drawn. A pixel must be more than half opaque, so a faint edge does not count.
bool hasInk(const Image& image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] > 128) return true;
    return false;
}

class LabelTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Settings left by an earlier test are dropped before this test's root is set. The search
        // path is relative to that root, which is where installFont copies its files.
        FontLibrary::instance().reset();
        AssetLocator::instance().reset();
        dir_ = testenv::makeTempDir("label");
        AssetLocator::instance().setRoot(dir_);
        AssetLocator::instance().addSearchPath("fonts");
    }
    void TearDown() override {
        // Reset before the directory goes, so that neither singleton is still set up for files in
        // it when they are deleted.
        FontLibrary::instance().reset();
        AssetLocator::instance().reset();
        std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }
    // Puts a real font file into the pack's fonts folder under name.
    void installFont(const std::string& name, const char* from = FontLibrary::kDejaVuSansPath) {
        // create_directories accepts a folder that already exists, but copy_file throws if the
        // target file does, so a name can be installed once per test.
        std::filesystem::create_directories(dir_ + "/fonts");
        std::filesystem::copy_file(from, dir_ + "/fonts/" + name);
    }
    std::string dir_;
};

TEST_F(LabelTest, ContentSizeIsFinalRightAfterTheTextIsSet) {
    // The model: size / 2 per code point below U+1100, size above; lines ceil(1.2 x size).
    struct Case {
        const char* text;
        float size;
        Size box;
        Size expected;
    } cases[] = {
        {"Hello", 30, Size::ZERO, Size(75, 36)},
        {"", 30, Size::ZERO, Size(0, 0)},
        {"ab\ncd", 20, Size::ZERO, Size(20, 48)},
        {"a\n", 20, Size::ZERO, Size(10, 48)},
        {"Vàng: 100", 20, Size::ZERO, Size(90, 24)},        // bytes are not characters
        // NFC Vietnamese: letters with two marks (U+1EA0..U+1EF9) lie above U+1100, so the
        // model counts them wide: 13 x 12.5 + 3 x 25.
        {"Mời bạn nhập tên", 25, Size::ZERO, Size(237.5f, 30)},
        {"攻撃: 100", 20, Size::ZERO, Size(90, 24)},          // two wide, five narrow
        {"ゴールド", 40, Size::ZERO, Size(160, 48)},
        {"Hi", 20, Size(0, 150), Size(20, 150)},              // fixed height without wrapping
        {"", 25, Size(550, 150), Size(550, 150)},             // the dialogue's empty box
        {"Hi", 20, Size(500, 0), Size(500, 24)},              // a wrapping width is the content width
    };
    for (const Case& c : cases) {
        // Created empty, then given its text with no frame in between: setString itself must bring
        // the size up to date. A newline opens a line even with nothing after it, so "a\n" is 2 x
        // 24 = 48 high, while the empty string has no line and no height.
        Label* label = Label::createWithSystemFont("", "Roboto", c.size, c.box);
        label->setString(c.text);
        EXPECT_EQ(label->getContentSize(), c.expected) << c.text;
        EXPECT_EQ(label->getString(), c.text);
    }
    Label* label = Label::createWithSystemFont("x", "", 30);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(warningCountTotal(), 0);
}

TEST_F(LabelTest, WrapsGreedilyAtSpacesAndInsideOnlyTooWideWords) {
    // Size 20: narrow characters advance 10, wide ones 20.
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"the quick brown fox jumps", 100, {"the quick", "brown fox", "jumps"}},
        {"abcdefghijklmnop qr", 100, {"abcdefghij", "klmnop qr"}},
        {"ab abcdefghijklmnop", 100, {"ab", "abcdefghij", "klmnop"}},
        {"あいうえおかきくけこさし", 100, {"あいうえお", "かきくけこ", "さし"}},
        {"Mời bạn nhập tên", 100, {"Mời bạn", "nhập tên"}},
        {"ゴールド: 100 vàng", 90, {"ゴールド:", "100 vàng"}},
        {"あい", 5, {"あ", "い"}},  // a box narrower than one character still shows each
        {"one\ntwo three", 70, {"one", "two", "three"}},
        {"", 100, {}},
    };
    // A line may fill the width exactly: five kana are 5 x 20 = 100. A word too wide for the box
    // starts on a fresh line before it is cut, as after "ab", and its remainder can share a line
    // with the next word: "klmnop qr" is 90 wide. "one two" would just fit in 70, so that break
    // comes from the newline.
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont(c.text, "", 20, Size(c.width, 0));
        EXPECT_EQ(label->getLines(), c.lines) << c.text;
        // The width is the box's even when the lines are shorter, and no lines at all give height
        // 0.
        EXPECT_EQ(label->getContentSize(), Size(c.width, 24.0f * float(c.lines.size()))) << c.text;
    }
}

TEST_F(LabelTest, WrappingNeverSplitsACodePoint) {
    const std::string texts[] = {
        "Ông già gửi cậu bé đi cứu mẹ, người đã bị quan phủ bắt đi vì tội không có thật.",
        "母は役人に捕らえられた。急いで助けに行かなければならない！",
        "Lời khuyên: hãy nâng cấp áo giáp trước khi vào bản đồ tiếp theo 日本語も混ぜる。",
    };
    for (const std::string& text : texts) {
        // Starts below the width of a single character (10 or 20) and steps by 7 so that the
        // breaks fall in many different places.
        for (float width = 5; width <= 120; width += 7) {
            TextLayout layout = layoutText(text, ModelTextMetrics(20), Size(width, 0));
            std::string joined;
            for (const std::string& line : layout.lines) {
                EXPECT_TRUE(wholeUtf8(line)) << "width " << width << ": " << line;
                joined += line;
            }
            std::string compact = text;
            // Both sides lose their spaces because a wrap drops the ones at a break; any other
            // lost, doubled or reordered byte still shows. Removing the space byte cannot damage a
            // longer character, whose bytes are all 0x80 or above.
            std::erase(compact, ' ');
            std::erase(joined, ' ');
            EXPECT_EQ(joined, compact) << "width " << width;  // only spaces at breaks are dropped
        }
    }
    // prefix counts code points, not bytes: "Mờ" is 2 code points and 4 bytes. A count past the
    // end returns the whole text.
    EXPECT_EQ(utf8::prefix("Mời", 2), "Mờ");
    EXPECT_EQ(utf8::prefix("攻撃", 1), "攻");
    EXPECT_EQ(utf8::prefix("ab", 5), "ab");
    EXPECT_EQ(utf8::length("Vàng 攻撃"), 7u);
}

TEST_F(LabelTest, AFixedHeightIsTheContentHeightAndClipsTheRest) {
    // At 10 a character "one two" is 70 wide, so in a width of 60 the four words take four lines,
    // 96 high against a box of 30.
    Label* label = Label::createWithSystemFont("one two three four", "Roboto", 20, Size(60, 30),
                                               TextHAlignment::Center, TextVAlignment::Top);
    EXPECT_EQ(label->getContentSize(), Size(60, 30));
    EXPECT_EQ(label->getStringNumLines(), 4);
    if (!haveFont(FontLibrary::kVlPGothicPath)) GTEST_SKIP() << "fonts-vlgothic is not installed";
    Texture* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 60);
    EXPECT_EQ(texture->getPixelsHigh(), 30);  // the lines below the box are not drawn
}

TEST_F(LabelTest, AMissingFontFileFallsBackToTheSystemFontWithOneWarning) {
    installFont("hlbrush3.ttf");
    LogCapture capture;
    Label* found = Label::createWithTTF("100", "hlbrush3.ttf", 40);
    EXPECT_EQ(found->getFontPath(), dir_ + "/fonts/hlbrush3.ttf");
    EXPECT_EQ(warningCountTotal(), 0);

    // The warning comes when the label is made, not when it is drawn. Measuring still works by the
    // model, 3 x 20 = 60, and neither new text nor drawing warns again.
    Label* missing = Label::createWithTTF("100", "nosuch.ttf", 40);
    EXPECT_EQ(warningCount(WarningKind::MissingFont), 1);
    EXPECT_EQ(warningCountTotal(), 1);
    EXPECT_EQ(capture.countContaining("nosuch.ttf"), 1);
    EXPECT_EQ(missing->getFontPath(), "");
    EXPECT_EQ(missing->getContentSize(), Size(60, 48));  // measured all the same
    missing->setString("12345");
    EXPECT_EQ(missing->getContentSize(), Size(100, 48));

    // System font names never look for files of their own.
    Label::createWithSystemFont("x", "Helvetica-Bold", 20);
    Label::createWithSystemFont("x", "", 20);
    EXPECT_EQ(warningCountTotal(), 1);

    if (!haveFont(FontLibrary::kVlPGothicPath)) return;
    EXPECT_NE(missing->getTexture(), nullptr);  // drawn in the system font
    EXPECT_EQ(warningCountTotal(), 1);
}

TEST_F(LabelTest, TheSystemFontFallsBackToDejaVuOnceAndDrawsNothingWithoutAnyFont) {
    if (!haveFont(FontLibrary::kDejaVuSansPath)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontLibrary& fonts = FontLibrary::instance();
    // Candidates are tried in order. The search waits for the first getTexture, and its single
    // warning serves both labels.
    fonts.setSystemFontCandidates({dir_ + "/no/VL-PGothic-Regular.ttf", FontLibrary::kDejaVuSansPath});
    Label* a = Label::createWithSystemFont("Hello", "Roboto", 20);
    Label* b = Label::createWithSystemFont("Xin chào", "", 20);
    EXPECT_EQ(warningCountTotal(), 0);  // nothing needed the font yet
    EXPECT_NE(a->getTexture(), nullptr);
    EXPECT_NE(b->getTexture(), nullptr);
    EXPECT_EQ(warningCount(WarningKind::MissingFont), 1);
    EXPECT_EQ(fonts.systemFontFile(), FontLibrary::kDejaVuSansPath);

    resetWarningCounts();
    // A new list starts a new search with its own single warning. With no font to be found the
    // texture is null, but the label keeps its model size, 5 x 10 by 24, so layout does not depend
    // on installed fonts.
    fonts.setSystemFontCandidates({dir_ + "/no/a.ttf", dir_ + "/no/b.ttf"});
    Label* c = Label::createWithSystemFont("Hello", "Roboto", 20);
    EXPECT_EQ(c->getTexture(), nullptr);
    EXPECT_EQ(c->getContentSize(), Size(50, 24));
    Label* d = Label::createWithSystemFont("Hello", "Roboto", 20);
    EXPECT_EQ(d->getTexture(), nullptr);
    EXPECT_EQ(warningCountTotal(), 1);
}

TEST_F(LabelTest, AFontFileThatIsNotAFontWarnsOnceAndDrawsInTheSystemFont) {
    if (!haveFont(FontLibrary::kVlPGothicPath)) GTEST_SKIP() << "fonts-vlgothic is not installed";
    std::filesystem::create_directories(dir_ + "/fonts");
    std::ofstream(dir_ + "/fonts/font.ttf") << "not a font at all";
    // With font metrics on, the bad file matters for measuring as well as for drawing. Two labels
    // and both uses must still give one warning.
    FontLibrary::instance().setUseFontMetrics(true);
    Label* label = Label::createWithTTF("Name", "font.ttf", 25);
    Label* again = Label::createWithTTF("Name", "font.ttf", 25);
    EXPECT_EQ(warningCount(WarningKind::MalformedAsset), 1);
    EXPECT_EQ(warningCountTotal(), 1);
    EXPECT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), again->getContentSize());
}

TEST_F(LabelTest, TheRealFontMeasuresTheSameOnEveryRun) {
    if (!haveFont(FontLibrary::kRobotoPath) || !haveFont(FontLibrary::kVlPGothicPath))
        GTEST_SKIP() << "fonts-roboto-unhinted or fonts-vlgothic is not installed";
    // The exact widths below hold for these two files, recognised by their byte sizes. file_size
    // throws for a missing file, so haveFont has to be asked first.
    if (std::filesystem::file_size(FontLibrary::kRobotoPath) != 305608u ||
        std::filesystem::file_size(FontLibrary::kVlPGothicPath) != 4149288u)
        GTEST_SKIP() << "another release of Roboto or VL PGothic: their widths differ";
    FontLibrary::instance().setUseFontMetrics(true);
    // Roboto's lines are 30 apart at 25; the kana come from VL PGothic at its own widths.
    struct Case {
        const char* text;
        Size expected;
    } cases[] = {
        {"Hello, World!", Size(137, 30)},
        {"Mời bạn nhập tên", Size(193, 30)},
        {"ゴールド: 100", Size(158, 30)},
        {"あ", Size(25, 30)},
        {"Hello\nあ", Size(56, 60)},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont(c.text, "Roboto", 25);
        EXPECT_EQ(label->getContentSize(), c.expected) << c.text;
    }
    // A label keeps the provider it was made with.
    FontLibrary::instance().setUseFontMetrics(false);
    Label* model = Label::createWithSystemFont("Hello, World!", "", 25);
    FontLibrary::instance().setUseFontMetrics(true);
    model->setString("Mời bạn nhập tên");
    // 237.5 is the model's answer, 13 x 12.5 + 3 x 25; Roboto would give 193.
    EXPECT_EQ(model->getContentSize(), Size(237.5f, 30));
    EXPECT_EQ(warningCountTotal(), 0);
}

TEST_F(LabelTest, TheTextIsRenderedWhenFirstDrawnAndAgainAfterItChanges) {
    if (!haveFont(FontLibrary::kVlPGothicPath)) GTEST_SKIP() << "fonts-vlgothic is not installed";
    Label* label = Label::createWithSystemFont("Vàng 攻撃", "", 30);
    Texture* first = label->getTexture();
    ASSERT_NE(first, nullptr);
    // The texture takes the model's width: 5 x 15 for "Vàng " plus 2 x 30 for the two kanji is
    // 135.
    EXPECT_EQ(first->getPixelsWide(), 135);
    EXPECT_EQ(first->getPixelsHigh(), 36);
    EXPECT_TRUE(hasInk(first->image()));
    EXPECT_EQ(label->getTexture(), first);  // nothing changed, nothing redrawn

    label->setColor(Color3B(251, 216, 151));  // tinted when drawn, no new pixels
    EXPECT_EQ(label->getTexture(), first);
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
    label->setString("12345");
    Texture* second = label->getTexture();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPixelsWide(), 75);
    EXPECT_TRUE(hasInk(second->image()));
}

TEST_F(LabelTest, DrawingTintsTheTextWithItsColourAndOpacity) {
    if (!haveFont(FontLibrary::kVlPGothicPath)) GTEST_SKIP() << "fonts-vlgothic is not installed";
    testenv::DrawRecorder recorder;
    Director::getInstance()->setRenderer(&recorder);
    Scene* scene = runScene();
    Label* label = Label::createWithSystemFont("Hi!", "", 21);  // 31.5 x 26 (25.2 rounded up)
    label->setPosition(100, 200);
    label->setColor(Color3B(100, 26, 3));
    label->setOpacity(128);
    scene->addChild(label);
    frames(1);
    ASSERT_EQ(recorder.quads.size(), 1u);
    const auto& q = recorder.quads[0];
    EXPECT_EQ(q.quad.color, Color3B(100, 26, 3));
    EXPECT_EQ(q.quad.opacity, 128);
    EXPECT_EQ(q.quad.size, Size(32, 26));  // whole pixels, the box rounded up
    EXPECT_EQ(q.quad.origin, Vec2(0, 0));
    // The anchor offset uses the unrounded content size, 31.5 / 2 = 15.75, while the quad is 32
    // wide. Halving the quad instead would shift the text by a quarter of a pixel.
    EXPECT_EQ(q.transform.apply(Vec2(0, 0)), Vec2(100 - 15.75f, 200 - 13));

    // Cleared so that the count below covers one frame. The alpha given to setTextColor does not
    // replace the label's opacity of 128; the two are multiplied when drawn.
    recorder.clear();
    label->setTextColor(Color4B(255, 255, 0, 51));  // both calls set the same colour
    EXPECT_EQ(label->getColor(), Color3B(255, 255, 0));
    frames(1);
    ASSERT_EQ(recorder.quads.size(), 1u);
    EXPECT_EQ(recorder.quads[0].quad.color, Color3B::YELLOW);
    EXPECT_EQ(recorder.quads[0].quad.opacity, 26);  // 128 x 51 / 255
}

}  // namespace
