// A font with its fallbacks: which characters each font draws, how the widths add up, and
// that a mixed line is drawn on one baseline.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/FontStack.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

bool haveFonts() {
    std::error_code ec;
    return std::filesystem::is_regular_file(FontLibrary::kRobotoPath, ec) &&
           std::filesystem::is_regular_file(FontLibrary::kVlPGothicPath, ec);
}

class FontStackTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FontLibrary::instance().reset();
        if (!haveFonts()) GTEST_SKIP() << "fonts-roboto-unhinted or fonts-vlgothic is not installed";
        font = FontLibrary::instance().fontFor("", 25);
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->faces().size(), 2u);
        ASSERT_EQ(font->faces()[0]->path(), FontLibrary::kRobotoPath);
        ASSERT_EQ(font->faces()[1]->path(), FontLibrary::kVlPGothicPath);
    }
    void TearDown() override {
        FontLibrary::instance().reset();
        EngineTest::TearDown();
    }
    // The runs of line as (text, face) pairs.
    std::vector<std::pair<std::string, size_t>> runsOf(const std::string& line) const {
        std::vector<std::pair<std::string, size_t>> out;
        for (const FontRun& r : font->runs(line)) out.emplace_back(line.substr(r.begin, r.end - r.begin), r.face);
        return out;
    }
    std::shared_ptr<FontStack> font;
};

TEST_F(FontStackTest, EachCharacterTakesTheFirstFontWithItsGlyphAndMarksStayWithTheirBase) {
    using Runs = std::vector<std::pair<std::string, size_t>>;
    struct Case {
        const char* name;
        std::string text;
        Runs runs;
    } cases[] = {
        {"Latin", "Hello, World!", {{"Hello, World!", 0}}},
        {"Vietnamese in NFC", "Mời bạn nhập tên", {{"Mời bạn nhập tên", 0}}},
        {"Vietnamese in NFD", "Mo\u031Bi", {{"Mo\u031Bi", 0}}},
        // Punctuation and spaces stay with the kana before them; the digits go back to Roboto.
        {"kana, colon, digits", "ゴールド: 100", {{"ゴールド: ", 1}, {"100", 0}}},
        {"Latin, then kana", "Tên: やまだ", {{"Tên: ", 0}, {"やまだ", 1}}},
        {"brackets Roboto lacks", "「Hi」。", {{"「", 1}, {"Hi", 0}, {"」。", 1}}},
        // A combining mark that Roboto has still stays with the kana it sits on.
        {"a mark on a kana", "a\u3042\u0301b", {{"a", 0}, {"\u3042\u0301", 1}, {"b", 0}}},
        {"a character no font has shows the first font's box", "a\U0010FFFDb", {{"a\U0010FFFDb", 0}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(runsOf(c.text), c.runs) << c.name;

    // A line is as wide as its runs measured each with its own font.
    const std::string line = "ゴールド: 100";
    const FontFace& roboto = *font->faces()[0];
    const FontFace& gothic = *font->faces()[1];
    EXPECT_EQ(font->lineWidth(line), gothic.lineWidth("ゴールド: ") + roboto.lineWidth("100"));
    EXPECT_GT(font->lineWidth("攻撃"), 0);
    EXPECT_EQ(warningCountTotal(), 0);
}

TEST_F(FontStackTest, AMixedLineIsDrawnOnOneBaseline) {
    const FontFace& roboto = *font->faces()[0];
    const FontFace& gothic = *font->faces()[1];
    ASSERT_GT(roboto.ascent(), gothic.ascent());  // so that a shift would show
    EXPECT_EQ(font->height(), std::max(roboto.ascent(), gothic.ascent()) + std::max(roboto.descent(), gothic.descent()));
    EXPECT_GE(font->lineSkip(), roboto.lineSkip());

    Image line = font->renderLine("Hあ");
    Image kana = gothic.renderLine("あ");
    ASSERT_FALSE(kana.empty());
    ASSERT_EQ(line.height, font->height());
    EXPECT_EQ(line.width, font->lineWidth("Hあ"));
    // The kana's own pixels, moved right past the H and down to the shared baseline.
    const int x0 = roboto.lineWidth("H"), y0 = font->ascent() - gothic.ascent();
    int differing = 0, ink = 0;
    for (int y = 0; y < kana.height; ++y)
        for (int x = 0; x < kana.width; ++x) {
            unsigned want = kana.rgba[(size_t(y) * size_t(kana.width) + size_t(x)) * 4 + 3];
            int lx = x0 + x, ly = y0 + y;
            unsigned got = (lx < line.width && ly < line.height)
                               ? line.rgba[(size_t(ly) * size_t(line.width) + size_t(lx)) * 4 + 3]
                               : 0;
            if (want > 0) ++ink;
            if (want != got) ++differing;
        }
    EXPECT_GT(ink, 50);
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(font->renderLine("").empty());
}

TEST_F(FontStackTest, AMissingFallbackWarnsOnceAndItsCharactersFallToTheFirstFont) {
    FontLibrary::instance().setFallbackFonts({"/no/such/fallback.ttf"});
    auto a = FontLibrary::instance().fontFor("", 25);
    auto b = FontLibrary::instance().fontFor("", 30);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->faces().size(), 1u);
    EXPECT_EQ(warningCount(WarningKind::MissingFont), 1);
    EXPECT_EQ(warningCountTotal(), 1);
    EXPECT_EQ(runsOf("あ").size(), 1u);  // the stack made before still has its fallback
    ASSERT_EQ(a->runs("aあ").size(), 1u);
    EXPECT_EQ(a->runs("aあ")[0].face, 0u);
}

}  // namespace

// Opening a face costs more than a screen's worth of measuring: the faces a screen used
// stay open, with what they measured, once its labels are gone, until the library is reset.
TEST_F(FontStackTest, TheFacesAScreenUsedStayOpenForTheNext) {
    std::weak_ptr<FontFace> roboto = font->faces()[0], gothic = font->faces()[1];
    const int width = font->lineWidth("Your special skills");
    font.reset();  // the last label using them is gone
    ASSERT_FALSE(roboto.expired());
    ASSERT_FALSE(gothic.expired());
    auto again = FontLibrary::instance().fontFor("", 25);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->faces()[0], roboto.lock());
    EXPECT_EQ(again->lineWidth("Your special skills"), width);
    again.reset();
    FontLibrary::instance().reset();
    EXPECT_TRUE(roboto.expired());
}
