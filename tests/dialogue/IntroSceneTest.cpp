// The intro story on the real engine: page timings worked out from the label heights of
// the deterministic text model, the hero's name in the text, dragging and letting go, the
// skip button, and the way out through the conversation's help picture.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "game/frontend/DialogueConversations.h"
#include "game/frontend/IntroItem.h"
#include "game/frontend/IntroItemPages.h"
#include "game/frontend/IntroScene.h"
#include "game/shell/PlistManager.h"
#include "game/shell/ScreenRegistry.h"

using namespace storytest;
using SceneType = LoadScene::SceneType;

namespace {

// At 60 points a second one frame of this length moves the text by 6 points. It is also the
// tolerance for page times, because a page can turn only when a frame runs.
constexpr float kDt = 0.1f;
const engine::Vec2 kSkip(875, 95);  // the skip button's centre: (960 - 55 - 30, 25 + 70)

// Runs the intro scene and reads its parts back from the node tree. The layer and item pointers
// belong to the running scene, so they hold until the engine is next reset; startIntro finds them
// anew each time.
class IntroTest : public StoryTest {
protected:
    // A fresh engine running a new intro scene that has entered.
    IntroScene* startIntro() {
        testenv::resetEngine();
        engine::Director::getInstance()->setView(engine::View::createHeadless("test"));
        engine::Scene* scene = IntroScene::createScene();
        engine::Director::getInstance()->runWithScene(scene);
        // A frame of no length lets the scene enter without moving the text, so page times can be
        // measured from the start.
        engine::Director::getInstance()->frame(0);
        events.clear();
        layer = childOf<IntroScene>(scene);
        item = childOf<IntroItem>(layer);
        return layer;
    }
    engine::Label* label() const { return childOf<engine::Label>(item); }
    engine::Button* skip() const { return childOf<engine::Button>(layer); }
    Dialogue* dialogue() const { return childOf<Dialogue>(layer); }
    // Finds the background by its z order of -1 and casts without a check, so the child found at
    // that depth must be a sprite.
    std::string backgroundFrame() const {
        for (engine::Node* c : layer->getChildren())
            if (c->getLocalZOrder() == -1) return static_cast<engine::Sprite*>(c)->getSpriteFrameName();
        return "";
    }
    // Seconds until the page index changes, counted from the first step of the scroll.
    std::optional<float> secondsToNextPage(int limitFrames = 4000) {
        const int page = IntroItem::getCurrentIntroIndex();
        for (int n = 1; n <= limitFrames; ++n) {
            frames(1, kDt);
            // The first frame gives the scroll its starting step, in which no time passes, so it
            // is left out of the count. If the page turns in frame 120, the scroll took 119 steps,
            // or 11.9 seconds.
            if (IntroItem::getCurrentIntroIndex() != page) return (n - 1) * kDt;
        }
        // Gives up after the frame limit, by default 4000 frames or 400 seconds, so that a scroll
        // that has stopped fails the test and does not hang it.
        return std::nullopt;
    }
    void touch(int id, engine::TouchPhase phase, const engine::Vec2& p) {
        engine::EventDispatcher::instance().dispatchTouch(id, phase, p);
    }
    void setName(const std::string& name) { engine::KeyValueStore::instance().setStringForKey("userNameKey", name); }

    IntroScene* layer = nullptr;
    IntroItem* item = nullptr;
};

// Builds the expected text without calling ReplaceAll, so that the tests do not check the code
// against itself. It handles a '#' at the very end and returns other text unchanged.
std::string pageWithName(int page, int lang, const std::string& name) {
    std::string text = introPage(page, lang);
    if (!text.empty() && text.back() == '#') text = text.substr(0, text.size() - 1) + name;
    return text;
}

}  // namespace

TEST_F(IntroTest, EachPageRisesAtSixtyPointsASecondUntilItsTextHasLeftTheTop) {
    const char* backgrounds[] = {"canh1.jpg", "canh2.jpg", "canh3.png"};
    for (int lang : {0, 1, 2}) {
        SCOPED_TRACE("language " + std::to_string(lang));
        setLanguage(lang);
        startIntro();
        ASSERT_NE(item, nullptr);
        for (int page = 0; page < kIntroPageCount; ++page) {
            ASSERT_EQ(IntroItem::getCurrentIntroIndex(), page);
            // Every page starts again at the bottom, whatever height the page before had reached.
            EXPECT_EQ(item->getPosition(), engine::Vec2(480, 0));
            EXPECT_EQ(label()->getString(), pageWithName(page, lang, "Brightfall"));
            EXPECT_EQ(backgroundFrame(), backgrounds[page]);
            const float height = label()->getContentSize().height;
            // 30 points, 36 apart: every page is a whole number of lines.
            EXPECT_EQ(std::fmod(height, 36.0f), 0.0f);
            if (lang == 0 && page == 0) {
                EXPECT_EQ(height, 72.0f);  // 53 characters in two lines of 500
            }
            const std::optional<float> took = secondsToNextPage();
            ASSERT_TRUE(took.has_value());
            // The text travels the screen height plus its own height. For the first English page
            // that is 640 + 72 = 712 points, or about 11.87 seconds, and the page turns on the
            // next frame, at 11.9.
            EXPECT_NEAR(*took, (640 + height) / 60, kDt + 1e-3) << "page " << page;
        }
        // One past the last page. From here the text and the skip button are hidden and the
        // conversation has taken over.
        EXPECT_EQ(IntroItem::getCurrentIntroIndex(), 3);
        EXPECT_FALSE(label()->isVisible());
        EXPECT_FALSE(skip()->isVisible());
        EXPECT_EQ(backgroundFrame(), "canh4bg.png");
        ASSERT_NE(dialogue(), nullptr);
        EXPECT_EQ(dialogue()->getLocalZOrder(), 99);
        EXPECT_EQ(dialogue()->getPosition(), engine::Vec2(480, 100));
        EXPECT_EQ(dialogue()->getDialogType(), Dialogue::DialogType::Intro);
    }
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
}

TEST_F(IntroTest, TheStoredNameGoesInWholeForEveryPlaceholder) {
    struct Case {
        std::optional<std::string> stored;
        std::string shown;
    };
    // No stored name and an empty one both give the default. Percent signs must come through
    // unchanged, so the name may not be used as a format string, and names of several bytes a
    // character must not be cut.
    const Case cases[] = {
        {std::nullopt, "Brightfall"},
        {"", "Brightfall"},
        {"Nguyễn Văn An", "Nguyễn Văn An"},
        {"忍者太郎", "忍者太郎"},
        {"a#b", "a#b"},  // inserted once, never searched again
        {"%s%n%x%%", "%s%n%x%%"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"Tên😀#", "Tên😀#"},
    };
    for (int lang : {0, 1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE("language " + std::to_string(lang) + " name " + c.stored.value_or("<none>"));
            // A new store for each case, so that the name of the case before is gone; the case
            // without a name needs the key to be missing. The language is kept in the same store
            // and has to be set after this.
            engine::KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
            setLanguage(lang);
            if (c.stored) setName(*c.stored);
            startIntro();
            // One tap on skip turns to page 1, where the name is checked, without waiting for the
            // scroll.
            tap(kSkip);
            ASSERT_EQ(IntroItem::getCurrentIntroIndex(), 1);
            EXPECT_EQ(label()->getString(), pageWithName(1, lang, c.shown));
        }
    }
}

// The search goes on behind the inserted text. In "abab" with "ab" turned into "ba" the result is
// "baba"; searching that again would find another "ab" at index 1. With '#' turned into "##" a
// repeated search would never end. An empty pattern leaves the text unchanged.
TEST_F(IntroTest, ReplaceAllGoesLeftToRightAndNeverSearchesWhatItInserted) {
    struct Case {
        std::string text, pattern, replacement, expected;
    };
    const Case cases[] = {
        {"a#b#", "#", "##", "a##b##"}, {"###", "#", "", ""},     {"abab", "ab", "ba", "baba"},
        {"abc", "", "x", "abc"},       {"abc", "d", "x", "abc"}, {"", "#", "x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntroItem::ReplaceAll(c.text, c.pattern, c.replacement), c.expected) << c.text << " / " << c.pattern;
}

TEST_F(IntroTest, TextDraggedDownScrollsBackFromWhereItIsLetGo) {
    startIntro();
    frames(30, kDt);  // under way: the first step, then 29 steps of 6 points
    const float y0 = item->getPositionY();
    // The first of the 30 frames moves nothing, so the text stands at 29 times 6, or 174 points.
    EXPECT_NEAR(y0, 29 * kDt * 60, 1e-2);

    touch(0, engine::TouchPhase::Began, {300, 300});
    EXPECT_EQ(item->getIntroItemState(), IntroItem::Grabbed);
    touch(0, engine::TouchPhase::Moved, {300, 100});
    EXPECT_NEAR(item->getPositionY(), y0 - 200, 1e-3);
    // Two seconds that would have raised the text by 120 points if the scroll ran on while it is
    // held.
    frames(20, kDt);  // held: the scroll waits
    EXPECT_NEAR(item->getPositionY(), y0 - 200, 1e-3);
    EXPECT_EQ(IntroItem::getCurrentIntroIndex(), 0);

    touch(0, engine::TouchPhase::Ended, {300, 100});
    EXPECT_EQ(item->getIntroItemState(), IntroItem::Ungrabbed);
    const float top = 640 + label()->getContentSize().height;
    const std::optional<float> took = secondsToNextPage();
    ASSERT_TRUE(took.has_value());
    // The way left is counted from the place of release. The text was pulled from 174 down to -26,
    // so it has 712 + 26 = 738 points to go, about 12.3 seconds. The speed stays the same after a
    // drag.
    EXPECT_NEAR(*took, (top - (y0 - 200)) / 60, kDt + 1e-3);
}

TEST_F(IntroTest, TextLetGoAboveTheTopTurnsThePageAtOnce) {
    startIntro();
    frames(2, kDt);
    touch(0, engine::TouchPhase::Began, {300, 300});
    touch(0, engine::TouchPhase::Moved, {300, 1100});  // 800 up: past 640 + 72
    // Being past the top is not enough while the finger is down: the text is at 806, beyond the
    // limit of 712, and the page still waits for the release.
    EXPECT_EQ(IntroItem::getCurrentIntroIndex(), 0);
    touch(0, engine::TouchPhase::Ended, {300, 1100});
    EXPECT_EQ(IntroItem::getCurrentIntroIndex(), 1);
    // The new page starts from the bottom and does not take over the height the drag had reached.
    EXPECT_EQ(item->getPosition(), engine::Vec2(480, 0));
}

TEST_F(IntroTest, SecondFingerWhileTheTextIsHeldIsNotClaimed) {
    startIntro();
    frames(2, kDt);
    touch(0, engine::TouchPhase::Began, {300, 300});
    const engine::Vec2 held = item->getPosition();
    touch(1, engine::TouchPhase::Began, {600, 300});
    touch(1, engine::TouchPhase::Moved, {600, 0});
    touch(1, engine::TouchPhase::Ended, {600, 0});
    EXPECT_EQ(item->getPosition(), held);
    EXPECT_EQ(item->getIntroItemState(), IntroItem::Grabbed);
    // The second finger's touch-down reaches the item and is logged, but it is not claimed. That
    // is why no move of that finger is logged afterwards and the text stays where the first finger
    // holds it.
    EXPECT_EQ(lines->count("IntroItem::onTouchBegan id = 1, x = 600.000000, y = 300.000000"), 1);
    EXPECT_EQ(lines->count("IntroItem::onTouchMoved id = 1, x = 600.000000, y = 0.000000"), 0);
    touch(0, engine::TouchPhase::Cancelled, {300, 300});  // a cancelled hold lets go too
    EXPECT_EQ(item->getIntroItemState(), IntroItem::Ungrabbed);
}

TEST_F(IntroTest, SkipButtonTurnsPagesThenStartsTheConversationAndIsGoneAfter) {
    startIntro();
    for (int page = 1; page <= 3; ++page) {
        tap(kSkip);
        EXPECT_EQ(IntroItem::getCurrentIntroIndex(), page);
    }
    EXPECT_EQ(lines->count("vaoday"), 6);  // began and ended of each tap
    ASSERT_NE(dialogue(), nullptr);
    EXPECT_FALSE(skip()->isVisible());

    // The hidden button's area, clear of the dialogue's next button, does nothing now.
    tap({925, 95});
    EXPECT_EQ(IntroItem::getCurrentIntroIndex(), 3);
    EXPECT_EQ(lines->count("vaoday"), 6);

    // The hidden text still takes a drag and goes back up, then nothing more happens.
    touch(0, engine::TouchPhase::Began, {480, 400});
    touch(0, engine::TouchPhase::Moved, {480, 300});
    touch(0, engine::TouchPhase::Ended, {480, 300});
    // Forty seconds, far more than the text needs to reach the top from wherever the drag left it.
    frames(400, kDt);
    EXPECT_EQ(IntroItem::getCurrentIntroIndex(), 3);
    // The text stops exactly at its end position and stays there. Arriving must not raise the page
    // index past 3 or hand over to another scene.
    EXPECT_EQ(item->getPositionY(), 640 + label()->getContentSize().height);
    EXPECT_EQ(childOf<Dialogue>(layer), dialogue());
    EXPECT_TRUE(handOverEvents().empty());
}

// The next button (z 99) is asked before the page item, so a press never grabs the text.
TEST_F(IntroTest, ConversationNextButtonComesBeforeTheText) {
    startIntro();
    for (int i = 0; i < 3; ++i) tap(kSkip);
    touch(0, engine::TouchPhase::Began, {830, 95});
    EXPECT_EQ(item->getIntroItemState(), IntroItem::Ungrabbed);
    touch(0, engine::TouchPhase::Ended, {830, 95});
    // The press went to the conversation: it has moved on to its second line, which has index 1,
    // in language 0.
    EXPECT_EQ(dialogue()->getTextDialog(), dialogueConversation(Dialogue::DialogType::Intro, 1)->lines[0][1]);
}

TEST_F(IntroTest, FromTheLoadingScreenThroughTheStoryToTheShopOrBackToTheMenu) {
    struct Case {
        bool help;
        SceneType next;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, SceneType::Shop, {"replaceScene", "host call showInterstitital"}},
        {true, SceneType::Menu, {"replaceScene"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.help ? "from Help" : "first Play");
        // The loop below ends as soon as layer is set, so a pointer left from the case before
        // would stop it at once and point into an engine that is gone.
        layer = nullptr;
        testenv::resetEngine();
        engine::Director::getInstance()->setView(engine::View::createHeadless("test"));
        // The stored flag takes the place of createDialog's help argument on this route: true
        // leads back to the menu, false goes on to the shop.
        engine::KeyValueStore::instance().setBoolForKey("isHelp", c.help);
        PlistManager::getInstance()->loadDataLoading();
        // SetUp clears the scene creators, so the screens have to be registered again before the
        // launch.
        registerGameScreens();
        ASSERT_TRUE(LoadScene::runAtLaunch(SceneType::Help, SceneType::Menu));
        // The loading bar's whole run in one long frame, once it has taken its first step.
        for (int i = 0; i < 4 && !layer; ++i) {
            // The first frame has no length; each later one is two seconds long. The loop stops
            // when the running scene holds the intro layer, and after four frames at the latest.
            frames(1, i == 0 ? 0 : 2.0f);
            engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            layer = running ? childOf<IntroScene>(running) : nullptr;
        }
        ASSERT_NE(layer, nullptr);
        item = childOf<IntroItem>(layer);
        EXPECT_TRUE(lines->has("vao day intro scene"));
        EXPECT_EQ(lines->countContaining("con tro intro scene "), 1);
        // Forgets the launch and the change from the loading screen to the intro, so that the
        // later checks see nothing but the way out.
        events.clear();
        lines->clear();

        // Three skips pass the pages and start the conversation, two presses use up its two lines,
        // and the tap in the middle of the help picture leaves. Nothing may be handed over before
        // that last tap.
        for (int i = 0; i < 3; ++i) tap(kSkip);
        pressNext();
        pressNext();
        EXPECT_TRUE(handOverEvents().empty());
        tap({480, 320});
        EXPECT_EQ(handOverEvents(), c.events);
        ASSERT_NE(pendingLoader(), nullptr);
        EXPECT_EQ(pendingLoader()->getNextScene(), c.next);
        EXPECT_EQ(pendingLoader()->getCurrentScene(), SceneType::Help);
    }
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
}
