// The story's Japanese and Vietnamese texts as the screens wrap them (the conversation box:
// 550 wide at 25; the intro page: 500 wide at 30), with the model and with the real fonts:
// no line starts with closing punctuation or a small kana, none ends with an opening
// bracket, and none starts with a combining mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"
#include "game/frontend/DialogueConversations.h"
#include "game/frontend/IntroItemPages.h"
#include "support/EngineFixture.h"

using Kind = Dialogue::DialogType;

namespace {

// The size and width here go straight into the label, so they decide where the text breaks.
struct Text {
    std::string text;
    float size, width;
};

// Gathers the texts of languages 1 and 2 only; index 0 is left out of both loops. Each
// conversation line becomes its own entry, so it is wrapped alone, and an intro page is one entry.
std::vector<Text> storyTexts() {
    std::vector<Text> out;
    const std::pair<Kind, int> conversations[] = {
        {Kind::Intro, 1}, {Kind::Win, 7},  {Kind::Lose, 1}, {Kind::Lose, 2}, {Kind::Lose, 3}, {Kind::Lose, 4},
        {Kind::Pass, 1},  {Kind::Pass, 2}, {Kind::Pass, 3}, {Kind::Pass, 4}, {Kind::Pass, 5}, {Kind::Pass, 6},
    };
    // A pair for which dialogueConversation gives null adds nothing and fails nothing, so a
    // mistyped number in the table would quietly shrink the coverage.
    for (auto [kind, number] : conversations)
        if (const DialogueConversation* conv = dialogueConversation(kind, number))
            for (int lang = 1; lang < 3; ++lang)
                for (const char* line : conv->lines[lang]) out.push_back({line, 25, 550});
    for (int page = 0; page < kIntroPageCount; ++page)
        for (int lang = 1; lang < 3; ++lang) out.push_back({introPage(page, lang), 30, 500});
    return out;
}

// Wraps each text by making a label of fixed width and height 0, then checks both ends of each
// line it reports. The metrics argument only labels failure messages; the caller has to switch the
// library to the matching metrics first.
void expectLinesKeepTheRules(const char* metrics) {
    for (const Text& t : storyTexts()) {
        auto* label = engine::Label::createWithSystemFont(t.text, "", t.size, engine::Size(t.width, 0));
        for (const std::string& line : label->getLines()) {
            // An empty line has no first or last character to decode.
            if (line.empty()) continue;
            size_t lastAt = 0;
            // Stepping by whole characters leaves lastAt on the first byte of the last one: for
            // "aあ" (4 bytes) i goes 0, 1, 4 and lastAt ends at 1. Using size() - 1 would land
            // inside the kana.
            for (size_t i = 0; i < line.size(); i = engine::utf8::next(line, i)) lastAt = i;
            const char32_t first = engine::utf8::decodeAt(line, 0);
            EXPECT_FALSE(engine::linebreak::forbidsLineStart(first)) << metrics << ": " << line;
            EXPECT_FALSE(engine::utf8::isExtending(first)) << metrics << ": " << line;
            EXPECT_FALSE(engine::linebreak::forbidsLineEnd(engine::utf8::decodeAt(line, lastAt)))
                << metrics << ": " << line;
        }
    }
}

class StoryTextWrapping : public testenv::EngineTest {
protected:
    // The test can end with real font metrics switched on, so the library is reset before the base
    // class tears down.
    void TearDown() override {
        engine::FontLibrary::instance().reset();
        EngineTest::TearDown();
    }
};

TEST_F(StoryTextWrapping, NoLineStartsOrEndsAgainstTheRulesWithEitherMetrics) {
    engine::FontLibrary::instance().reset();
    expectLinesKeepTheRules("model");
    std::error_code ec;
    // The model pass has already run by now, so a machine without the fonts skips only the second
    // half. The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(engine::FontLibrary::kRobotoPath, ec) ||
        !std::filesystem::is_regular_file(engine::FontLibrary::kVlPGothicPath, ec))
        GTEST_SKIP() << "fonts-roboto-unhinted or fonts-vlgothic is not installed";
    engine::FontLibrary::instance().setUseFontMetrics(true);
    expectLinesKeepTheRules("real fonts");
}

}  // namespace
