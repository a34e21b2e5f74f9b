// The story's texts as data: every conversation and intro page in three languages, with
// the structure the screens count on (line counts, speakers, portraits, placeholder) and
// texts that fit their boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"
#include "game/frontend/DialogueConversations.h"
#include "game/frontend/IntroItemPages.h"
#include "support/EngineFixture.h"

using Kind = Dialogue::DialogType;

namespace {

// Precomposed text only: a decomposed Vietnamese or Japanese text would carry combining
// marks, and every code point must decode.
void expectCleanNfcText(const std::string& text) {
    // next() steps by whole code points, so decodeAt() does not start in the middle of a
    // multi-byte character.
    for (size_t i = 0; i < text.size(); i = engine::utf8::next(text, i)) {
        const char32_t c = engine::utf8::decodeAt(text, i);
        // U+FFFD is the usual decoder result for malformed bytes; one stored in the text itself
        // fails as well.
        EXPECT_NE(c, U'\uFFFD') << "damaged UTF-8 in: " << text;
        // "é" written as 'e' plus U+0301 fails, while the single code point U+00E9 passes.
        EXPECT_FALSE(c >= 0x300 && c <= 0x36F) << "combining mark in: " << text;
        // The voiced and semi-voiced kana marks lie outside the range above: U+304B plus U+3099
        // fails, the single U+304C passes.
        EXPECT_FALSE(c == 0x3099 || c == 0x309A) << "combining kana mark in: " << text;
    }
}

// What one conversation must look like. speakers has one entry per line, so its size is also the
// line count expected in each language.
struct ConversationCase {
    const char* name;
    Kind kind;
    int number;
    std::vector<int> speakers;
    const char* portrait1;
    const char* portrait2;
};

// Both tests that check fit walk this table, so a new conversation needs a row here to be covered.
// The 7 in the win row has no effect on the lookup, as a later test shows.
const ConversationCase kConversations[] = {
    {"intro", Kind::Intro, 1, {1, 2}, "OngNoi1.png", "ninjaNoi1.png"},
    {"win", Kind::Win, 7, {1, 2, 1, 1}, "OngNoi1.png", "canh-cuoi.png"},
    {"lose 1", Kind::Lose, 1, {1, 2}, "OngNoi1.png", "ninjaNoi1.png"},
    {"lose 2", Kind::Lose, 2, {1, 2}, "OngNoi1.png", "ninjaNoi1.png"},
    {"lose 3", Kind::Lose, 3, {1, 2}, "OngNoi1.png", "ninjaNoi1.png"},
    {"lose 4", Kind::Lose, 4, {1, 2}, "OngNoi1.png", "ninjaNoi1.png"},
    {"pass 1", Kind::Pass, 1, {1, 1, 2}, "OngNoi1.png", "ninjaNoi1.png"},
    {"pass 2", Kind::Pass, 2, {1, 2}, "OngNoi1.png", "ninjaNoi1.png"},
    {"pass 3", Kind::Pass, 3, {1, 1, 2}, "OngNoi1.png", "ninjaNoi1.png"},
    {"pass 4", Kind::Pass, 4, {1, 1, 2}, "OngNoi1.png", "ninjaNoi1.png"},
    {"pass 5", Kind::Pass, 5, {1, 1, 2}, "OngNoi1.png", "ninjaNoi1.png"},
    {"pass 6", Kind::Pass, 6, {1, 1, 2}, "OngNoi1.png", "ninjaNoi1.png"},
};

// Longest line per language: English, Vietnamese, Japanese.
constexpr size_t kMaxChars[3] = {101, 108, 57};

class ConversationTables : public testenv::EngineTest {};

}  // namespace

TEST_F(ConversationTables, EveryConversationHasItsSpeakersPortraitsAndThreeLanguagesThatFitTheBox) {
    for (const auto& c : kConversations) {
        SCOPED_TRACE(c.name);
        const DialogueConversation* conv = dialogueConversation(c.kind, c.number);
        // Stops here on null, since the checks below read through the pointer.
        ASSERT_NE(conv, nullptr);
        EXPECT_EQ(std::vector<int>(conv->speakers.begin(), conv->speakers.end()), c.speakers);
        EXPECT_STREQ(conv->portrait1, c.portrait1);
        EXPECT_STREQ(conv->portrait2, c.portrait2);
        for (int lang = 0; lang < 3; ++lang) {
            // Each translation needs as many lines as there are speakers, or a line would have no
            // speaker or a speaker no line.
            ASSERT_EQ(conv->lines[lang].size(), c.speakers.size()) << "language " << lang;
            for (const char* line : conv->lines[lang]) {
                const std::string text = line;
                EXPECT_FALSE(text.empty());
                // Counts code points, not bytes; Vietnamese and Japanese letters often take two or
                // three bytes each.
                EXPECT_LE(engine::utf8::length(text), kMaxChars[lang]) << text;
                expectCleanNfcText(text);
                // The box holds five lines of 25 points (30 apart in 150).
                auto* label = engine::Label::createWithSystemFont(text, "Roboto", 25, engine::Size(550, 150),
                                                                  engine::TextHAlignment::Center);
                // Measured without switching on the real font metrics, which the next test does.
                EXPECT_LE(label->getStringNumLines(), 5) << text;
            }
        }
    }
}

// The window draws with the real font: every line must fit the box there too.
TEST_F(ConversationTables, EveryLineFitsTheBoxWithTheRealFont) {
    // Skipping returns from the test before the shared font library is changed, so there is
    // nothing to restore.
    if (!std::filesystem::exists(engine::FontLibrary::kVlPGothicPath)) GTEST_SKIP() << "fonts-vlgothic is not installed";
    // Must precede the labels, whose line breaks and heights are to come from the real font.
    engine::FontLibrary::instance().setUseFontMetrics(true);
    for (const auto& c : kConversations) {
        const DialogueConversation* conv = dialogueConversation(c.kind, c.number);
        for (int lang = 0; lang < 3; ++lang) {
            for (const char* line : conv->lines[lang]) {
                auto* label = engine::Label::createWithSystemFont(line, "Roboto", 25, engine::Size(550, 150),
                                                                  engine::TextHAlignment::Center);
                const float lineHeight = label->getMetrics().lineHeight();
                // Uses the font's own line height instead of a fixed 30: at 30 five lines fill the
                // box exactly, at 31 they need 155 and only four fit.
                EXPECT_LE(label->getStringNumLines() * lineHeight, 150.0f) << line;
            }
        }
    }
    // The library is shared, so without this later tests would go on measuring with the real font.
    engine::FontLibrary::instance().reset();
}

TEST_F(ConversationTables, TheHeroThanksTheMasterAfterEveryLossAndOnlyKnownNumbersHaveAConversation) {
    // Index 0 is English and index 1 the second line, which belongs to speaker 2 in all four lose
    // rows.
    for (int n = 1; n <= 4; ++n) EXPECT_STREQ(dialogueConversation(Kind::Lose, n)->lines[0][1], "Yes, Thank you!");
    // Values just outside the valid range 1 to 4, and a negative one, must give null and not a
    // neighbouring conversation.
    for (int n : {0, 5, -1}) EXPECT_EQ(dialogueConversation(Kind::Lose, n), nullptr) << n;
    for (int n : {0, 7, 100}) EXPECT_EQ(dialogueConversation(Kind::Pass, n), nullptr) << n;
    // Win and Intro ignore the number.
    EXPECT_EQ(dialogueConversation(Kind::Win, 1), dialogueConversation(Kind::Win, 7));
    // Compares pointers: both numbers must lead to the same table entry, not merely to equal
    // texts.
    EXPECT_EQ(dialogueConversation(Kind::Intro, 0), dialogueConversation(Kind::Intro, 1));
}

TEST_F(ConversationTables, IntroPagesHaveTheirLengthsAndOnePlaceholderOnPageOne) {
    // Expected lengths in code points, indexed by page from 0. There is room for three, so a
    // larger kIntroPageCount needs more entries.
    struct PageCase {
        const char* const* pages;
        size_t lengths[3];
    };
    const PageCase languages[] = {
        {introStringEn, {53, 70, 163}},
        {introStringVi, {60, 82, 175}},
        {introStringJp, {23, 29, 80}},
    };
    for (int lang = 0; lang < 3; ++lang) {
        for (int page = 0; page < kIntroPageCount; ++page) {
            SCOPED_TRACE("language " + std::to_string(lang) + " page " + std::to_string(page));
            const std::string text = languages[lang].pages[page];
            // An exact length, not a limit: changing a page's text means updating its number in
            // the table.
            EXPECT_EQ(engine::utf8::length(text), languages[lang].lengths[page]) << text;
            expectCleanNfcText(text);
            size_t marks = 0;
            // Counting bytes is enough, because in UTF-8 the bytes of multi-byte characters are
            // all 0x80 or above and cannot equal '#'.
            for (char ch : text) marks += ch == '#';
            // Pages count from 0, so page 1 is the second one; the others must contain no mark.
            EXPECT_EQ(marks, page == 1 ? 1u : 0u);
            if (page == 1) {
                // The mark must close the text, with nothing after it, not even a space or full
                // stop.
                EXPECT_EQ(text.back(), '#');
            }
        }
    }
    EXPECT_STREQ(introBackGroundFile[0], "canh1.jpg");
    // Index 3 is the fourth background, so the array must hold at least four entries.
    EXPECT_STREQ(introBackGroundFile[3], "canh4bg.png");
}
