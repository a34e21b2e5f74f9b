// The dialogue box on the real engine: layout, the typewriter by characters, the next
// button on touch-down, the frame's mirroring per speaker, the drawn lose conversation, the
// language fallbacks, and the end of a conversation against the recording host.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "game/frontend/DialogueConversations.h"

using namespace storytest;
using Kind = Dialogue::DialogType;
using SceneType = LoadScene::SceneType;

namespace {

// Drives dialogue boxes through simulated frames and touches, then reads back the label, the
// pictures, the log and the recorded hand-over events. The typical path is to put a box on a
// running layer, step time or press the next button, and compare the text with the conversation
// table, so wording can change without touching the tests. Language, the random generator and the
// input dispatcher are shared state, which is why a language is set before its box is made. A step
// of this length is the time one character takes, so one such frame types one character.
constexpr float kCharTime = 0.05f;

// The conversation is dereferenced without a check, so kind and number must name one that exists.
// lang and index go straight into the table as well: 0 is English, 1 Vietnamese and 2 Japanese,
// and lines count from 0.
std::string lineOf(Kind kind, int number, int lang, int index) {
    return dialogueConversation(kind, number)->lines[lang][index];
}

class DialogueTest : public StoryTest {};

}  // namespace

// Counts characters, not bytes, so a cut cannot leave half a UTF-8 sequence in the label. Zero and
// negative counts give an empty string, and a count past the end gives the whole text. In "Việt"
// three characters are 1 + 1 + 3 = 5 bytes.
TEST_F(DialogueTest, SubstrTakesWholeCharactersOnly) {
    struct Case {
        std::string text;
        int n;
        std::string expected;
    };
    const Case cases[] = {
        {"", 3, ""},
        {"abc", 0, ""},
        {"abc", -2, ""},
        {"abc", 2, "ab"},
        {"abc", 3, "abc"},
        {"abc", 10, "abc"},
        {"Việt", 2, "Vi"},
        {"Việt", 3, "Việ"},  // "ệ" is three bytes
        {"次へ", 1, "次"},
        {"a😀b", 2, "a😀"},  // four bytes
    };
    for (const auto& c : cases) EXPECT_EQ(Dialogue::substr(c.text, c.n), c.expected) << c.text << " " << c.n;
}

TEST_F(DialogueTest, BoxIsLaidOutAroundItsOriginAndStartsEmpty) {
    engine::Layer* layer = runLayer();
    Dialogue* box = openDialog(layer, Kind::Pass, 1);
    ASSERT_NE(box, nullptr);
    engine::Sprite* frame = frameOf(box);
    ASSERT_NE(frame, nullptr);
    // The minus sign mirrors the frame, the state used while the master talks; he has the first
    // line here. The height is stretched without mirroring.
    EXPECT_EQ(frame->getScaleX(), -1.0f);
    EXPECT_EQ(frame->getScaleY(), 1.5f);
    EXPECT_EQ(frame->getLocalZOrder(), 0);

    engine::Sprite* elder = spriteShowing(box, "OngNoi1.png");
    engine::Sprite* hero = spriteShowing(box, "ninjaNoi1.png");
    ASSERT_TRUE(elder && hero);
    // (W/2 - w/2 + 100, h/4 - 25) from the box, W the frame's width and w x h each portrait's
    // own size: 160 wide beside a 760-wide frame, whatever the height.
    const float h = elder->getContentSize().height;
    // With W = 760 and w = 160 the distance is 380 - 80 + 100 = 400, so around the box at x = 480
    // the elder stands at 880 and the hero at 80.
    EXPECT_EQ(box->convertToWorldSpace(elder->getPosition()), engine::Vec2(880, 100 + h / 4 - 25));
    EXPECT_EQ(box->convertToWorldSpace(hero->getPosition()), engine::Vec2(80, 100 + h / 4 - 25));

    engine::Label* label = labelOf(box);
    ASSERT_NE(label, nullptr);
    // No frame has run yet, so nothing is typed, although the box already holds its full first
    // line, as the check of getTextDialog below shows.
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getFontName(), "Roboto");
    EXPECT_EQ(label->getFontSize(), 25.0f);
    EXPECT_EQ(label->getContentSize(), engine::Size(550, 150));
    // Above the frame's order of 0, so the text is drawn over it.
    EXPECT_EQ(label->getLocalZOrder(), 3);
    EXPECT_EQ(box->convertToWorldSpace(label->getPosition()), engine::Vec2(440, 90));

    auto* next = childOf<engine::Button>(box);
    ASSERT_NE(next, nullptr);
    // The button's centre in world coordinates. Tests that dispatch touches themselves aim at this
    // point, so moving the button means changing them too.
    EXPECT_EQ(box->convertToWorldSpace(next->getPosition()), engine::Vec2(830, 95));
    EXPECT_EQ(box->getTextDialog(), lineOf(Kind::Pass, 1, 0, 0));
    // Shows that no picture of the box was asked for under a name the loaded sheets lack.
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
}

TEST_F(DialogueTest, TypewriterAddsOneWholeCharacterPerStepAndStopsAtTheEnd) {
    // Set before the box is made, so that its first line already comes from the Japanese text.
    setLanguage(2);  // Japanese: three bytes a character
    engine::Layer* layer = runLayer();
    Dialogue* box = openDialog(layer, Kind::Intro, 1);
    const std::string line = lineOf(Kind::Intro, 1, 2, 0);
    // The length in characters gives the number of steps; the byte length would be three times as
    // large for this text.
    const int count = static_cast<int>(engine::utf8::length(line));
    engine::Label* label = labelOf(box);
    for (int k = 1; k <= count; ++k) {
        frames(1, kCharTime);
        ASSERT_EQ(label->getString(), Dialogue::substr(line, k)) << "step " << k;
    }
    // Steps past the end must leave the finished line alone.
    frames(5, kCharTime);
    EXPECT_EQ(label->getString(), line);

    // A long frame still adds one character only.
    box->changeText(lineOf(Kind::Intro, 1, 2, 1));
    // One second is twenty character times, yet the time left over is not spent on further
    // characters.
    frames(1, 1.0f);
    EXPECT_EQ(label->getString(), Dialogue::substr(lineOf(Kind::Intro, 1, 2, 1), 1));
}

// At 60 frames a second a character takes three frames (0.05 s). The time since the last
// character carries over from the box before, so a box that follows a finished one shows
// its first character on its very first frame.
TEST_F(DialogueTest, AtSixtyFramesASecondABoxTypesEveryThirdFrameFromItsFirstFrame) {
    engine::Layer* layer = runLayer();
    Dialogue* first = openDialog(layer, Kind::Pass, 1);
    const std::string firstLine = lineOf(Kind::Pass, 1, 0, 0);
    engine::Label* label = labelOf(first);
    // Three frames a character finish the line, and ten more let idle time build up. Those ten
    // frames are longer than one character time, which is what lets the next box type on its first
    // frame.
    frames(int(engine::utf8::length(firstLine)) * 3 + 10);
    EXPECT_EQ(label->getString(), firstLine);

    Dialogue* box = openDialog(layer, Kind::Win, 7);
    const std::string line = lineOf(Kind::Win, 7, 0, 0);
    label = labelOf(box);
    const int count = static_cast<int>(engine::utf8::length(line));
    ASSERT_GT(count, 3);
    for (int frame = 1; frame <= 3 * count; ++frame) {
        frames(1);
        // Integer division groups the frames in threes: frames 1 to 3 show one character, frames 4
        // to 6 two, and frame 3 * count shows the whole line.
        const int shown = (frame - 1) / 3 + 1;
        ASSERT_EQ(label->getString(), Dialogue::substr(line, shown)) << "frame " << frame;
    }
}

TEST_F(DialogueTest, NextOnTouchDownShowsTheNextLineWholeThenTypesItAgain) {
    engine::Layer* layer = runLayer();
    Dialogue* box = openDialog(layer, Kind::Win, 7);
    engine::Label* label = labelOf(box);
    // Stops in mid-line, so the press below has to interrupt the typing and not just follow a
    // finished line.
    frames(3, kCharTime);
    ASSERT_EQ(label->getString(), Dialogue::substr(lineOf(Kind::Win, 7, 0, 0), 3));

    auto* next = childOf<engine::Button>(box);
    auto& input = engine::EventDispatcher::instance();
    input.dispatchTouch(0, engine::TouchPhase::Began, {830, 95});
    // The button grows while it is held and returns to its own size on release.
    EXPECT_EQ(next->getScale(), 1.2f);
    const std::string second = lineOf(Kind::Win, 7, 0, 1);
    EXPECT_EQ(box->getTextDialog(), second);
    // The press puts the whole second line into the label at once. The next typing step replaces
    // it with the first character, as the end of this test shows.
    EXPECT_EQ(label->getString(), second);  // the line advances before the release
    input.dispatchTouch(0, engine::TouchPhase::Ended, {830, 95});
    EXPECT_EQ(next->getScale(), 1.0f);

    frames(1, kCharTime);
    EXPECT_EQ(label->getString(), Dialogue::substr(second, 1));
    frames(1, kCharTime);
    EXPECT_EQ(label->getString(), Dialogue::substr(second, 2));
}

TEST_F(DialogueTest, FrameIsMirroredWhileTheMasterTalks) {
    struct Case {
        Kind kind;
        int level;
        // One entry for each line of the conversation, in order: -1 while the master talks and 1
        // for the other speaker.
        std::vector<float> scaleByLine;
    };
    const Case cases[] = {
        {Kind::Win, 7, {-1, 1, -1, -1}},
        {Kind::Pass, 1, {-1, -1, 1}},
        {Kind::Pass, 2, {-1, 1}},
    };
    for (const auto& c : cases) {
        engine::Layer* layer = freshLayer();
        Dialogue* box = openDialog(layer, c.kind, c.level);
        std::vector<float> seen = {frameOf(box)->getScaleX()};
        // Starts at 1 because the first line is on show without a press. Four lines take three
        // presses; a fourth would end the conversation.
        for (size_t i = 1; i < c.scaleByLine.size(); ++i) {
            pressNext();
            seen.push_back(frameOf(box)->getScaleX());
        }
        EXPECT_EQ(seen, c.scaleByLine) << "level " << c.level;
    }
}

TEST_F(DialogueTest, LoseConversationIsDrawnFromTheSystemGeneratorOneToFour) {
    std::vector<int> expected;
    // Works out the expected conversations by drawing from the same generator the box uses. The
    // remainder is 0 to 3, so adding one gives 1 to 4.
    for (int i = 0; i < 200; ++i) expected.push_back(static_cast<int>(engine::systemRand() % 4) + 1);
    // Rewinds the generator so that the boxes draw the same sequence again. This works as long as
    // creating a lose box takes exactly one number from it.
    engine::resetSystemRand();
    std::map<int, int> seen;
    for (int i = 0; i < 200; ++i) {
        Dialogue* box = Dialogue::createDialog(Kind::Lose, 3, false);  // the level is not used
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->getTextDialog(), lineOf(Kind::Lose, expected[i], 0, 0)) << "game over " << i;
        ++seen[expected[i]];
    }
    EXPECT_EQ(expected[0], 3);  // 851401618 % 4 + 1
    // All four conversations must turn up within the 200 draws, so a choice that leaves one out is
    // noticed.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.count(5), 0u);
}

TEST_F(DialogueTest, EachElementFallsBackOnItsOwnForUnknownLanguages) {
    struct Case {
        int stored;
        // Index of the language whose text is expected, which for an unknown stored value differs
        // from the language of the button and of the help picture.
        int lines;
        const char* next;
        const char* help;
    };
    // For 3, -1 and 99 the text falls back on Japanese, the button on English and the help picture
    // on Vietnamese. Merging these into one shared default would change what such a player sees.
    const Case cases[] = {
        {0, 0, "next.png", "helpen.jpg"},  {1, 1, "TiepTuc.png", "helpvi.jpg"}, {2, 2, "next_jp.png", "helpjp.png"},
        {3, 2, "next.png", "helpvi.jpg"},  {-1, 2, "next.png", "helpvi.jpg"},   {99, 2, "next.png", "helpvi.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("CurrentLanguage " + std::to_string(c.stored));
        engine::Layer* layer = freshLayer();
        setLanguage(c.stored);
        Dialogue* box = Dialogue::createDialog(Kind::Intro, 1, false);
        layer->addChild(box, 99);
        box->setPosition(480, 100);
        EXPECT_EQ(box->getTextDialog(), lineOf(Kind::Intro, 1, c.lines, 0));
        auto* next = childOf<engine::Button>(box);
        EXPECT_EQ(next->getNormalPictureName(), c.next);
        // The same picture serves all three button states; a press is shown by the change of scale
        // instead.
        EXPECT_EQ(next->getPressedPictureName(), c.next);
        EXPECT_EQ(next->getDisabledPictureName(), c.next);
        pressNext();
        EXPECT_EQ(box->getTextDialog(), lineOf(Kind::Intro, 1, c.lines, 1));
        // The intro has two lines, so this second press ends it and puts the help picture on the
        // layer, not inside the box.
        pressNext();
        engine::Sprite* help = spriteShowing(layer, c.help);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->getLocalZOrder(), 5);
        EXPECT_EQ(help->getPosition(), engine::Vec2(480, 320));
    }
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
}

TEST_F(DialogueTest, LastLineOfALevelConversationHandsOverToTheShopThenAsksForOneAdvert) {
    struct Case {
        Kind kind;
        int level;
    };
    const Case cases[] = {{Kind::Win, 7}, {Kind::Pass, 3}, {Kind::Pass, 2}, {Kind::Lose, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)) + " level " + std::to_string(c.level));
        engine::Layer* layer = freshLayer();
        Dialogue* box = openDialog(layer, c.kind, c.level);
        // A lose conversation is drawn at random, so it cannot be looked up by level; its line
        // count is the fixed 2 below.
        const int number = c.kind == Kind::Lose ? 0 : c.level;
        int lines = 2;
        if (c.kind != Kind::Lose) lines = dialogueConversation(c.kind, number)->size();
        // One press fewer than there are lines, which leaves the last line on show. For Win 7 that
        // is three presses for four lines.
        for (int i = 1; i < lines; ++i) pressNext();  // straight through, mid-typing
        // Nothing may be handed over while lines remain, or the last one would be cut off.
        EXPECT_TRUE(handOverEvents().empty());

        // Two fingers on the button in one frame: one hand-over, one advert.
        auto& input = engine::EventDispatcher::instance();
        input.dispatchTouch(0, engine::TouchPhase::Began, {830, 95});
        // The second finger lands 5 units to the right, still on the button, before any frame has
        // run in between. It must not add a second pair of events.
        input.dispatchTouch(1, engine::TouchPhase::Began, {835, 95});
        // The order matters as well: the scene is replaced first and the advert is asked for after
        // it.
        EXPECT_EQ(handOverEvents(), (std::vector<std::string>{"replaceScene", "host call showInterstitital"}));
        LoadScene* loader = pendingLoader();
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->getNextScene(), SceneType::Shop);
        EXPECT_EQ(loader->getCurrentScene(), SceneType::Game);
        (void)box;
    }
}

TEST_F(DialogueTest, IntroEndsOnAHelpPictureWhoseTouchLeavesForTheShopOrTheMenu) {
    struct Case {
        bool help;
        SceneType next;
        // Leaving for the shop also asks for an advert, while going back to the menu replaces the
        // scene and nothing more.
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, SceneType::Shop, {"replaceScene", "host call showInterstitital"}},
        {true, SceneType::Menu, {"replaceScene"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.help ? "from Help" : "from Play");
        engine::Layer* layer = freshLayer();
        Dialogue* box = Dialogue::createDialog(Kind::Intro, 1, c.help);
        layer->addChild(box, 99);
        box->setPosition(480, 100);
        pressNext();
        pressNext();
        // The box gives up its children but stays on the layer, so its button can no longer take
        // the touch that follows.
        EXPECT_EQ(box->getChildrenCount(), 0u);  // an empty node from here on
        ASSERT_NE(spriteShowing(layer, "helpen.jpg"), nullptr);

        pressNext();  // where the button was: inside the picture, so this one leaves
        EXPECT_EQ(handOverEvents(), c.events);
        // The logged position is measured from the picture's lower left corner at (80, 40): 830 -
        // 80 = 750 and 95 - 40 = 55.
        EXPECT_TRUE(lines->has("==>TOUCH FIRE BUTTON x = 750.000000, y = 55.000000"));
        EXPECT_TRUE(lines->has("TOUCH FIRE BUTTON END.. "));
        ASSERT_NE(pendingLoader(), nullptr);
        EXPECT_EQ(pendingLoader()->getNextScene(), c.next);
        // The loader is told it comes from Help on both ways out, even when the intro was started
        // from Play.
        EXPECT_EQ(pendingLoader()->getCurrentScene(), SceneType::Help);
    }
}

TEST_F(DialogueTest, TouchOutsideTheHelpPictureDoesNothing) {
    engine::Layer* layer = runLayer();
    Dialogue* box = Dialogue::createDialog(Kind::Intro, 1, false);
    layer->addChild(box, 99);
    box->setPosition(480, 100);
    pressNext();
    pressNext();
    // The picture is centred on (480, 320) and spans 80 to 880 across and 40 to 600 up. Three of
    // these points miss it by a single unit: 79, 881 and 601.
    for (engine::Vec2 p : {engine::Vec2(20, 20), engine::Vec2(79, 320), engine::Vec2(881, 320), engine::Vec2(480, 601)})
        tap(p);
    EXPECT_TRUE(handOverEvents().empty());
    // The edge belongs to the picture, so this touch leaves for the shop like one in the middle.
    tap({80, 40});  // the picture's corner counts as inside
    EXPECT_EQ(handOverEvents(), (std::vector<std::string>{"replaceScene", "host call showInterstitital"}));
}

TEST_F(DialogueTest, PausedBoxStopsTypingButItsNextButtonStillWorks) {
    engine::Layer* layer = runLayer();
    Dialogue* box = openDialog(layer, Kind::Pass, 4);
    frames(2, kCharTime);
    box->pause();  // the level's pause panel pauses the box, not its button
    frames(5, kCharTime);
    // Five character times pass while paused, yet the label still shows the two characters typed
    // before.
    EXPECT_EQ(labelOf(box)->getString(), Dialogue::substr(box->getTextDialog(), 2));
    pressNext();
    EXPECT_EQ(box->getTextDialog(), lineOf(Kind::Pass, 4, 0, 1));
    box->resume();
    // After resuming, typing starts at the first character of the line chosen during the pause.
    frames(1, kCharTime);
    EXPECT_EQ(labelOf(box)->getString(), Dialogue::substr(lineOf(Kind::Pass, 4, 0, 1), 1));
}

// A second box over the first (a game over after the win step) must not make both type
// into the same label.
TEST_F(DialogueTest, OnlyTheNewestBoxTypes) {
    engine::Layer* layer = runLayer();
    Dialogue* first = openDialog(layer, Kind::Win, 7);
    // Opened before any frame has run, so the first box has typed nothing and its label must stay
    // empty.
    Dialogue* second = openDialog(layer, Kind::Lose, 7);
    frames(4, kCharTime);
    EXPECT_EQ(labelOf(second)->getString(), Dialogue::substr(second->getTextDialog(), 4));
    EXPECT_EQ(labelOf(first)->getString(), "");
}

TEST_F(DialogueTest, PassForALevelOutsideOneToSixShowsTheNearestAndStillEnds) {
    struct Case {
        int level;
        int shown;
    };
    // Levels outside 1 to 6 are moved to the nearer end: 7 shows 6, while 0 and -3 show 1.
    for (const Case& c : {Case{7, 6}, Case{0, 1}, Case{-3, 1}}) {
        engine::Layer* layer = freshLayer();
        // Empties the captured log before the box is made, so the count of one warning below
        // belongs to this case alone.
        lines->clear();
        Dialogue* box = openDialog(layer, Kind::Pass, c.level);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getTextDialog(), lineOf(Kind::Pass, c.shown, 0, 0));
        EXPECT_EQ(lines->countContaining("no pass conversation for level"), 1);
        // One press for each line: all but the last advance the text, and the last one hands over
        // to the shop.
        for (int i = 0; i < dialogueConversation(Kind::Pass, c.shown)->size(); ++i) pressNext();
        EXPECT_EQ(handOverEvents(), (std::vector<std::string>{"replaceScene", "host call showInterstitital"}));
    }
}
