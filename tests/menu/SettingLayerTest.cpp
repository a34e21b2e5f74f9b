/*
 * Plays touches on the menu through the fixture's helpers and checks what the settings overlay and
 * its info card do with them. A test opens the overlay with a tap on the menu's settings button,
 * then taps a language, a switch or a bare point, and reads the outcome from picture names, the
 * key-value store and the recorded audio calls. The overlay and the card are looked up among the
 * scene's children, so a null result means closed. The store and the SoundManager switches are
 * shared state: they carry a choice from one opened overlay to the next within a test.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/frontend/InfoLayer.h"
#include "game/frontend/SettingLayer.h"
#include "game/frontend/StudioLinks.h"
#include "game/shell/SoundManager.h"

using engine::KeyValueStore;
using engine::TouchPhase;
using engine::Vec2;

namespace menutest {
namespace {

KeyValueStore& store() { return KeyValueStore::instance(); }

// The stand-in panel is 640 x 460 at the screen centre: x 160..800, y 90..550, of which
// y 470..550 counts as outside. The language row lies at y 320 and the switches at y 160.
const Vec2 kVietnamese(290, 320), kJapanese(480, 320), kEnglish(670, 320);
const Vec2 kMusic(280, 160), kSound(480, 160), kInfo(680, 160);
// Left of x 160 and above y 550, so it misses the panel on both axes.
const Vec2 kOutside(100, 600);
const Vec2 kPanelFree(380, 200);  // inside the panel, on no button

class SettingTest : public MenuTest {
protected:
    // The menu with its settings overlay open, as the Settings button opens it.
    SettingLayer* openSettings() {
        // A menu already on screen is kept, so a test can close the overlay and open it again over
        // the same menu.
        if (!menu()) showMenu();
        tap(kSetting);
        return overlay();
    }
    // Searches only the scene's direct children, so the card has to be a sibling of the overlay.
    // Returns null when no card is open.
    InfoLayer* infoCard() const {
        for (engine::Node* child : MenuScene::scene->getChildren())
            if (auto* card = dynamic_cast<InfoLayer*>(child)) return card;
        return nullptr;
    }
};

TEST_F(SettingTest, SettingsOpensADimmedOverlayThatTakesEveryTouchOverTheMenu) {
    SettingLayer* s = openSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), MenuScene::scene);
    EXPECT_EQ(s->getLocalZOrder(), 5);
    EXPECT_EQ(s->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(s->getOpacity(), 190);

    // The point is inside the panel (790 < 800, and 345 lies between 90 and 470), so the tap must
    // neither press Play nor close the overlay.
    tap(Vec2(790, 345));  // on Play under the panel
    tap(kSetting);        // and on Settings itself
    EXPECT_EQ(dialogCount(), 0);
    EXPECT_EQ(overlay(), s);
    int overlays = 0;
    // Each comparison adds 0 or 1. The count would reveal a second overlay stacked on the first,
    // which comparing one pointer might not.
    for (engine::Node* child : MenuScene::scene->getChildren()) overlays += dynamic_cast<SettingLayer*>(child) != nullptr;
    EXPECT_EQ(overlays, 1);
}

TEST_F(SettingTest, RadiosAndTitleShowTheStoredLanguageAndEnglishForAnyOther) {
    struct Case {
        int stored;
        const char *vi, *en, *jp, *title;
    };
    // Radio1.png marks the chosen language and Radio2.png the other two. A stored 1 therefore
    // gives Radio1.png to the Vietnamese radio alone, while 5 and -3 give the same row as 0.
    const Case cases[] = {
        {0, "Radio2.png", "Radio1.png", "Radio2.png", "setting_english.png"},
        {1, "Radio1.png", "Radio2.png", "Radio2.png", "setting_vn.png"},
        {2, "Radio2.png", "Radio2.png", "Radio1.png", "setting_jp.png"},
        {5, "Radio2.png", "Radio1.png", "Radio2.png", "setting_english.png"},
        {-3, "Radio2.png", "Radio1.png", "Radio2.png", "setting_english.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before create(), because the pictures are checked straight after it with no touch
        // or frame in between.
        store().setIntegerForKey("CurrentLanguage", c.stored);
        SettingLayer* s = SettingLayer::create();
        EXPECT_EQ(s->getRadioVi()->getSpriteFrameName(), c.vi);
        EXPECT_EQ(s->getRadioEn()->getSpriteFrameName(), c.en);
        EXPECT_EQ(s->getRadioJp()->getSpriteFrameName(), c.jp);
        EXPECT_EQ(s->getSettingTitle()->getSpriteFrameName(), c.title);
    }
}

TEST_F(SettingTest, ALanguageTapActsAtOnceOnTheOverlayAndOnTheMenuWhenItCloses) {
    SettingLayer* s = openSettings();
    tap(kJapanese);
    // The default of -1 is no language's number, so a missing key cannot pass for a stored choice.
    EXPECT_EQ(store().getIntegerForKey("CurrentLanguage", -1), 2);
    EXPECT_EQ(s->getRadioJp()->getSpriteFrameName(), "Radio1.png");
    EXPECT_EQ(s->getRadioEn()->getSpriteFrameName(), "Radio2.png");
    EXPECT_EQ(s->getSettingTitle()->getSpriteFrameName(), "setting_jp.png");
    EXPECT_EQ(menu()->getBtnPlay()->getNormalPictureName(), "button_play.png");  // not yet

    tap(kOutside);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(menu()->getBtnPlay()->getNormalPictureName(), "button_play_jp.png");
    EXPECT_EQ(menu()->getBtnMoreGame()->getNormalPictureName(), "button_moregame_jp.png");

    // The menu outlived the first overlay. The stored language is now 2, so the taps to 1 and then
    // to 0 are both real changes.
    openSettings();
    tap(kVietnamese);
    EXPECT_EQ(store().getIntegerForKey("CurrentLanguage", -1), 1);
    tap(kEnglish);
    EXPECT_EQ(store().getIntegerForKey("CurrentLanguage", -1), 0);
}

TEST_F(SettingTest, OnlyATouchEndingInThePanelBelowItsTopBandKeepsTheOverlay) {
    struct Case {
        const char* name;
        Vec2 from, to;
        bool closes;
    };
    // The edges belong to the panel: x 160 and 800 and y 90 and 470 keep the overlay, and half a
    // unit beyond any of them closes it. The last two rows begin and end on different sides and
    // show that the end point decides, not the start.
    const Case cases[] = {
        {"inside the lower part", kPanelFree, kPanelFree, false},
        {"on the bottom edge", Vec2(380, 90), Vec2(380, 90), false},
        {"just below the panel", Vec2(380, 89.5f), Vec2(380, 89.5f), true},
        {"on the top band's lower edge", Vec2(380, 470), Vec2(380, 470), false},
        {"just inside the top band", Vec2(380, 470.5f), Vec2(380, 470.5f), true},
        {"on the title in the top band", Vec2(480, 500), Vec2(480, 500), true},
        {"on the left edge", Vec2(160, 400), Vec2(160, 400), false},
        {"just left of the panel", Vec2(159.5f, 400), Vec2(159.5f, 400), true},
        {"on the right edge", Vec2(800, 400), Vec2(800, 400), false},
        {"just right of the panel", Vec2(800.5f, 400), Vec2(800.5f, 400), true},
        {"begun inside, ended outside", kPanelFree, kOutside, true},
        {"begun outside, ended inside", kOutside, kPanelFree, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases that keep the overlay leave it open, so each case starts from a newly shown
        // menu.
        showMenu();
        SettingLayer* s = openSettings();
        ASSERT_NE(s, nullptr);
        touch(TouchPhase::Began, c.from);
        touch(TouchPhase::Moved, c.to);
        touch(TouchPhase::Ended, c.to);
        EXPECT_EQ(overlay() == nullptr, c.closes);
    }
}

TEST_F(SettingTest, ATouchOnAnOverlayButtonNeverReachesTheClosingRule) {
    openSettings();
    // The touch begins on the switch, which holds it until it ends. The same end point would close
    // the overlay for a touch begun on the bare panel.
    touch(TouchPhase::Began, kSound);
    touch(TouchPhase::Moved, kOutside);
    touch(TouchPhase::Ended, kOutside);  // the button's cancelled: no flip, no close
    EXPECT_NE(overlay(), nullptr);
    EXPECT_EQ(SoundManager::getIsSound(), 1);
    // The key is still absent, which proves that nothing was written, not even the unchanged value
    // 1.
    EXPECT_EQ(stored("sound_curent"), "<none>");
}

TEST_F(SettingTest, TheSoundSwitchStoresEachFlipAndItsPictureFollows) {
    SettingLayer* s = openSettings();
    EXPECT_EQ(s->getBtnSound()->getNormalPictureName(), "button_sound.png");
    EXPECT_EQ(s->getBtnMusic()->getNormalPictureName(), "button_music.png");
    tap(kSound);
    // The flip is stored as text under a key spelled exactly this way. Another spelling would read
    // as a key that was not written.
    EXPECT_EQ(stored("sound_curent"), "0");
    EXPECT_EQ(SoundManager::getIsSound(), 0);
    EXPECT_EQ(s->getBtnSound()->getNormalPictureName(), "button_nosound.png");
    tap(kSound);
    EXPECT_EQ(stored("sound_curent"), "1");
    EXPECT_EQ(s->getBtnSound()->getNormalPictureName(), "button_sound.png");
    EXPECT_EQ(SoundManager::getIsMusic(), 1);  // the music switch is another switch
}

TEST_F(SettingTest, MusicSwitchedOffKeepsPlayingAndStaysSilentOnReturnUntilSwitchedOn) {
    SettingLayer* s = openSettings();
    // Drops what opening the menu recorded, so the checks below see only the calls made from here
    // on.
    audio->clear();
    tap(kMusic);
    EXPECT_EQ(stored("music_curent"), "0");
    EXPECT_EQ(s->getBtnMusic()->getNormalPictureName(), "button_nomusic.png");
    EXPECT_TRUE(audio->calls().empty());  // what plays goes on
    tap(kOutside);

    showMenu();  // back to the menu
    // The record was not cleared after the switch was tapped, so this single line also shows that
    // closing the overlay made no audio call. With music off the menu stops the old track and
    // starts none.
    EXPECT_EQ(audio->lines(), std::vector<std::string>{"audio stopBackgroundMusic release=0"});

    s = openSettings();
    EXPECT_EQ(s->getBtnMusic()->getNormalPictureName(), "button_nomusic.png");
    audio->clear();
    tap(kMusic);
    EXPECT_EQ(stored("music_curent"), "1");
    EXPECT_TRUE(audio->calls().empty());  // switching on starts nothing by itself
    showMenu();
    // Compares the order too: the old track stops first, then bg1.mp3 starts looped, and its
    // volume is set last.
    EXPECT_EQ(audio->lines(), (std::vector<std::string>{"audio stopBackgroundMusic release=0",
                                                        "audio playBackgroundMusic bg1.mp3 loop=1",
                                                        "audio setBackgroundMusicVolume 0.2"}));
}

TEST_F(SettingTest, TheInfoCardClosesAloneAtTheFirstTapAndTheOverlayAtTheNext) {
    SettingLayer* s = openSettings();
    tap(kInfo);
    InfoLayer* card = infoCard();
    ASSERT_NE(card, nullptr);
    // One above the overlay's 5, so the card lies over the overlay.
    EXPECT_EQ(card->getLocalZOrder(), 6);

    struct Line {
        std::string text;
        float size;
        Vec2 at;
    };
    const Line lines[] = {
        {"Quenlar Studio", 30, Vec2(180, 400)},
        {std::string("Website: ") + StudioLinks::website(), 20, Vec2(180, 350)},
        {std::string("Email: ") + StudioLinks::email(), 20, Vec2(180, 300)},
        {"", 20, Vec2(580, 400)},
        {"Language: English, Vietnamese, Japanese", 20, Vec2(580, 350)},
    };
    // Keeps the card's labels in child order and skips its other children, since each label is
    // compared with the line at the same index.
    std::vector<engine::Label*> labels;
    for (engine::Node* child : card->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(child)) labels.push_back(l);
    // Stops the test on a mismatch, because the loop below indexes lines by the label's position.
    ASSERT_EQ(labels.size(), std::size(lines));
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(lines[i].text);
        EXPECT_EQ(labels[i]->getString(), lines[i].text);
        EXPECT_TRUE(labels[i]->isSystemFont());
        EXPECT_FLOAT_EQ(labels[i]->getFontSize(), lines[i].size);
        EXPECT_EQ(labels[i]->getPosition(), lines[i].at);
        // The anchor is the middle of the left edge, so labels sharing an x of 180 or 580 start
        // flush in one column whatever their length.
        EXPECT_EQ(labels[i]->getAnchorPoint(), Vec2(0, 0.5f));
    }

    tap(kSound);  // on the card, over the sound switch
    EXPECT_EQ(infoCard(), nullptr);
    EXPECT_EQ(overlay(), s);
    // The switch under the card kept its value, so the tap that closed the card went no further.
    EXPECT_EQ(SoundManager::getIsSound(), 1);
    tap(kOutside);
    EXPECT_EQ(overlay(), nullptr);
}

}  // namespace
}  // namespace menutest
