// Wrapping by the line-start and line-end rules of Japanese, and by characters as a reader
// sees them (a base with its combining marks). Measured with the model at size 20: kana
// and kanji 20 px, ASCII and combining marks 10 px.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/LineBreak.h"
#include "engine/text/ModelTextMetrics.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

// The height passed is 0, yet the cases expect texts of several lines, so here the width alone
// decides where a line ends.
std::vector<std::string> wrap(const std::string& text, float width) {
    return layoutText(text, ModelTextMetrics(20), Size(width, 0)).lines;
}

// In the first case あいうえお fills 100 px and the comma would open the next line, so お moves down
// with it, and お、かきく fills 100 px again. A break thus moves back to a permitted place. ！！！！！！ has
// none, so it is cut by width after three marks.
TEST(LineBreak, JapaneseLinesNeverStartWithClosingMarksOrEndWithOpeningOnes) {
    using Lines = std::vector<std::string>;
    // Some widths sit exactly on the limit: ゴールド: is 4 x 20 + 10 = 90 px and must still fit in 90.
    // In "ab ( cd" the part up to the bracket takes 40 px of 50, but the space after the bracket
    // is no permitted break, so the bracket goes down with cd.
    struct Case {
        const char* name;
        std::string text;
        float width;
        Lines lines;
    } cases[] = {
        {"a comma goes with the character before it", "あいうえお、かきく", 100, {"あいうえ", "お、かきく"}},
        {"so does a full stop", "あいうえお。かき", 100, {"あいうえ", "お。かき"}},
        {"no lone exclamation mark", "たすけてくれ！", 120, {"たすけてく", "れ！"}},
        {"nor a question mark", "なぜだ？そうか", 60, {"なぜ", "だ？そ", "うか"}},
        {"a small tsu stays with what it follows", "あいうえおっと", 100, {"あいうえ", "おっと"}},
        {"small katakana too", "ゴールドチェック", 100, {"ゴールド", "チェック"}},
        {"the prolonged sound mark", "ゲームオーバー", 80, {"ゲーム", "オーバー"}},
        {"a closing bracket and full stop", "あいうえ「はい」。", 100, {"あいうえ", "「はい」。"}},
        {"an opening bracket goes to the next line", "あいうえ「かき」", 100, {"あいうえ", "「かき」"}},
        {"a full-width bracket too", "あいうえ（かき）", 100, {"あいうえ", "（かき）"}},
        {"breaks between any other two characters", "母は役人に捕らえられた", 100, {"母は役人に", "捕らえられ", "た"}},
        {"no break between kana and the ASCII colon", "ゴールド: 100", 90, {"ゴールド:", "100"}},
        {"kanji and digits stay together without a space", "攻撃力100", 60, {"攻撃", "力100"}},
        {"a closing mark after a space keeps the space", "ab cd !", 60, {"ab", "cd !"}},
        {"an opening bracket keeps the space after it", "ab ( cd", 50, {"ab", "( cd"}},
        {"Latin still breaks at spaces", "the quick brown fox", 100, {"the quick", "brown fox"}},
        {"and cuts only a word too wide alone", "abcdefghijklmnop qr", 100, {"abcdefghij", "klmnop qr"}},
        {"a line of closing marks alone is still cut", "！！！！！！", 60, {"！！！", "！！！"}},
        {"spaces at the end stay when they fit", "ab  ", 100, {"ab  "}},
        {"and go when they do not", "abcd  ", 40, {"abcd"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.name;
}

TEST(LineBreak, CombiningMarksStayWithTheirBase) {
    using Lines = std::vector<std::string>;
    // A か with its voicing mark is 20 + 10 = 30 px, so neither neighbour of 20 px fits beside it
    // in 40, and three lines result.
    struct Case {
        const char* name;
        std::string text;
        float width;
        Lines lines;
    } cases[] = {
        // Decomposed à (a + U+0300) is 20 px wide: three code points fit in 30, two characters do not.
        {"a word cut inside", "a\u0300a\u0300a\u0300a\u0300", 30, {"a\u0300", "a\u0300", "a\u0300", "a\u0300"}},
        {"two marks on one base", "e\u0302\u0301e\u0302\u0301", 40, {"e\u0302\u0301", "e\u0302\u0301"}},
        {"Vietnamese in NFD breaks at its spaces", "Mo\u031B\u0300i ba\u0323n", 60, {"Mo\u031B\u0300i", "ba\u0323n"}},
        {"a voicing mark stays on its kana", "かか\u3099か", 40, {"か", "か\u3099", "か"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.name;
    // Offsets count UTF-8 bytes: e takes one and the two marks take two each, so x begins at 1 + 2
    // + 2 = 5.
    EXPECT_EQ(utf8::nextCluster("e\u0302\u0301x", 0), 5u);
    EXPECT_EQ(utf8::nextCluster("x", 0), 1u);
    EXPECT_EQ(utf8::nextCluster("", 0), 0u);
}

TEST(LineBreak, TheRulesHoldAtEveryWidth) {
    const std::string texts[] = {
        "師匠、ありがとうございます！「影の王」を倒すまで、僕は決して諦めません。",
        "ボスは強い…。でも、ゴールドでアーマーを買えば、きっと勝てる！（たぶん）",
        "Ông già gửi cậu bé đi cứu mẹ, người đã bị quan phủ bắt đi vì tội không có thật.",
    };
    for (const std::string& text : texts)
        // From four kana on: a box that holds less cannot keep 「…」。 together.
        for (float width = 80; width <= 300; width += 10)
            for (const std::string& line : wrap(text, width)) {
                // Ends the test at an empty line, since the decoding below needs at least one
                // character.
                ASSERT_FALSE(line.empty()) << width;
                char32_t first = utf8::decodeAt(line, 0);
                size_t lastAt = 0;
                // A kana takes several bytes, so the walk goes by code points and leaves lastAt on
                // the first byte of the last one.
                for (size_t i = 0; i < line.size(); i = utf8::next(line, i)) lastAt = i;
                EXPECT_FALSE(linebreak::forbidsLineStart(first)) << "width " << width << ": " << line;
                EXPECT_FALSE(linebreak::forbidsLineEnd(utf8::decodeAt(line, lastAt))) << "width " << width << ": " << line;
                // The space at which a line breaks is dropped, not carried over to the next line.
                EXPECT_NE(first, U' ') << "width " << width << ": " << line;
            }
}

}  // namespace
