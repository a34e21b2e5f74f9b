/*
 * Drives the main menu through touches, keys and direct handler calls, then checks what it leaves
 * in the store, the event recorders and the pending loading layer. Most tests fill the store
 * first, show the menu, act, and read the results back. The order matters, because the menu reads
 * its language while it is being built and its music switch on arrival. Tests that loop over cases
 * put in a new store for each one, so marks such as AutoLang, isHelp, ShowIntro and the name
 * cannot leak from case to case. Screen changes are seen through loader(), whose next and current
 * scene types show where a button leads.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/WebUrl.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "game/frontend/StudioLinks.h"
#include "game/shell/ScreenRegistry.h"
#include "game/shell/SoundManager.h"

using engine::KeyValueStore;
using engine::TouchPhase;
using SceneType = LoadScene::SceneType;

namespace menutest {
namespace {

// Looks the instance up on each call instead of keeping a reference, because many tests replace
// the store with setInstance partway through and a kept reference would still point at the old
// one.
KeyValueStore& store() { return KeyValueStore::instance(); }

// Composed (NFC) texts of exactly 20 characters, far more than 20 bytes.
const std::string kVietnamese20 = "Nguyễn Thị Hồng Ngọc";
// Each of these characters takes three bytes in UTF-8, so the name is 60 bytes long; a limit
// counted in bytes would cut it after the sixth character.
const std::string kJapanese20 = "山田太郎忍者修行中東京都渋谷区神南一丁目";

// Searching backwards from position 0 can match only at the very start of an entry. Order and
// duplicates are kept, so comparing the result with a one-item list also proves that the event did
// not happen twice.
std::vector<std::string> withPrefix(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

// The pick happens inside MenuScene::create(), so no scene or frame is needed. AutoLang records
// that it was made: while the flag is missing the device decides, and once it is set the stored
// number stands.
TEST_F(MenuTest, TheFirstMenuTakesTheLanguageFromTheDeviceAndLaterOnesKeepTheStoredOne) {
    struct Case {
        const char* code;
        int language;
        const char* play;
        const char* moreGame;
    };
    const Case cases[] = {
        {"vi", 1, "button_play_vi.png", "button_moregame_vi.png"},
        {"en", 0, "button_play.png", "button_moregame.png"},
        {"ja", 0, "button_play.png", "button_moregame.png"},  // Japanese devices start in English
        {"VI", 0, "button_play.png", "button_moregame.png"},  // only "vi" exactly
        {"", 0, "button_play.png", "button_moregame.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The previous case left AutoLang set in its store. Without a new store, the second case
        // would keep the first one's language and never look at the device.
        KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        store().setIntegerForKey("CurrentLanguage", 2);  // a value the pick must overwrite
        device->setLanguageCode(c.code);
        engine::LogCapture log;
        MenuScene* m = MenuScene::create();
        EXPECT_EQ(store().getIntegerForKey("CurrentLanguage", -1), c.language);
        EXPECT_TRUE(store().getBoolForKey("AutoLang", false));
        EXPECT_EQ(m->getBtnPlay()->getNormalPictureName(), c.play);
        EXPECT_EQ(m->getBtnMoreGame()->getNormalPictureName(), c.moreGame);
        // The space after the code closes the match, so a longer code beginning with the same
        // letters would not pass. For the empty code the text searched for ends in two spaces.
        EXPECT_TRUE(log.has(std::string("langcode  = ") + c.code + " "));
        EXPECT_TRUE(log.has(c.language == 1 ? "tieng viet" : "tieng anh"));
    }

    // A language chosen later in the settings survives the next start, on any device.
    store().setIntegerForKey("CurrentLanguage", 2);
    // The store is still the last case's, with AutoLang set, so "vi" must now be ignored. Had the
    // device been asked again, the language would become 1 and the Vietnamese pictures would show.
    device->setLanguageCode("vi");
    MenuScene* again = MenuScene::create();
    EXPECT_EQ(store().getIntegerForKey("CurrentLanguage", -1), 2);
    EXPECT_EQ(again->getBtnPlay()->getNormalPictureName(), "button_play_jp.png");
    EXPECT_EQ(again->getBtnMoreGame()->getNormalPictureName(), "button_moregame_jp.png");
}

TEST_F(MenuTest, StoredLanguagesOutsideOneAndTwoShowTheEnglishPictures) {
    // With the flag already set, create() leaves the numbers below alone; otherwise the first menu
    // would overwrite them with the device's language.
    store().setBoolForKey("AutoLang", true);
    for (int language : {0, 3, -1, 100}) {
        store().setIntegerForKey("CurrentLanguage", language);
        MenuScene* m = MenuScene::create();
        EXPECT_EQ(m->getBtnPlay()->getNormalPictureName(), "button_play.png") << language;
        EXPECT_EQ(m->getBtnMoreGame()->getNormalPictureName(), "button_moregame.png") << language;
    }
}

TEST_F(MenuTest, TheScreenIsBuiltFromThePackWithNoMissingPicture) {
    // The checks below expect exactly zero, so warnings counted before this point have to be
    // dropped before the menu is built, not after.
    engine::resetWarningCounts();
    MenuScene* m = showMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getParent(), MenuScene::scene);
    EXPECT_EQ(m->getTag(), 1);
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFrame), 0);
    EXPECT_EQ(engine::warningCount(engine::WarningKind::MissingFile), 0);

    engine::ParticleSystem* fire = nullptr;
    // Particle systems are found by type, as the fire has no getter here. If there were several,
    // the last child would be the one examined.
    for (engine::Node* child : m->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) fire = p;
    ASSERT_NE(fire, nullptr);
    EXPECT_FALSE(fire->isEmpty());  // "Fire.plist" was found and read
    EXPECT_EQ(fire->getPositionType(), engine::ParticleSystem::PositionType::Grouped);
    EXPECT_FLOAT_EQ(fire->getScaleY(), 1.4f);
    EXPECT_EQ(fire->getLocalZOrder(), 1);
    EXPECT_EQ(fire->getPosition(), engine::Vec2(700, 480));

    // The high-score button is wired but never reaches the screen.
    ASSERT_NE(m->getBtnHighScore(), nullptr);
    // No parent means the button is outside the scene tree and cannot be touched; its handler is
    // therefore called directly in the last test of this file.
    EXPECT_EQ(m->getBtnHighScore()->getParent(), nullptr);
}

TEST_F(MenuTest, TheLoadingScreenBuildsTheMenuOnceItIsRegistered) {
    // Registration has to come before the hand-over, since the loading screen can only build
    // screens it has been told about.
    registerGameScreens();
    LoadScene::handOver(SceneType::Menu, SceneType::Shop);
    // The wait ends as soon as the menu is running. The limit of 200 frames turns a menu that
    // never comes into a failed assertion instead of an endless loop.
    for (int i = 0; i < 200 && !menu(); ++i) frames(1);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), MenuScene::scene);
}

TEST_F(MenuTest, TheMenuSceneIsForgottenWhenItsMenuGoes) {
    showMenu();
    ASSERT_NE(MenuScene::scene, nullptr);
    // The replacement is only requested here; the frame after it makes the switch and lets the old
    // scene go, which is when the static pointer has to become null.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(1);
    EXPECT_EQ(MenuScene::scene, nullptr);
}

TEST_F(MenuTest, EveryArrivalAsksForTheAdvertThenStartsTheMusicAndLeavingStopsIt) {
    showMenu();
    EXPECT_EQ(withPrefix(events->events(), "host call"), std::vector<std::string>{"host call showInterstitital"});
    // A copy is taken, so the iterators below stay valid and all belong to one sequence. Comparing
    // two of them then compares the order of the events, and the volume is searched for only from
    // the music onwards.
    auto order = events->events();
    auto advert = std::find(order.begin(), order.end(), "host call showInterstitital");
    auto music = std::find(order.begin(), order.end(), "audio playBackgroundMusic bg1.mp3 loop=1");
    ASSERT_NE(music, order.end());
    EXPECT_LT(advert, music);
    EXPECT_NE(std::find(music, order.end(), "audio setBackgroundMusicVolume 0.2"), order.end());

    // With a name stored and the intro marked as seen, Play goes straight to the shop. Without the
    // name it would open the dialog and the menu would stay.
    store().setStringForKey("userNameKey", "Lan");
    store().setIntegerForKey("ShowIntro", 1);
    events->clear();
    tap(kPlay);  // to the shop: the menu leaves at this frame's switch
    // The prefix takes in every audio event, so the exact list also proves that nothing else, such
    // as a second start of the music, was sent while leaving.
    EXPECT_EQ(withPrefix(events->events(), "audio"), std::vector<std::string>{"audio stopBackgroundMusic release=0"});

    // Back from the shop: both again, in the same order.
    events->clear();
    showMenu();
    EXPECT_EQ(withPrefix(events->events(), "host call"), std::vector<std::string>{"host call showInterstitital"});
    EXPECT_EQ(withPrefix(events->events(), "audio playBackgroundMusic"),
              std::vector<std::string>{"audio playBackgroundMusic bg1.mp3 loop=1"});
}

TEST_F(MenuTest, WithTheMusicSwitchedOffTheMenuStillAsksForTheAdvertButPlaysNothing) {
    // The switch must be off before the menu is shown, because the music starts on arrival.
    SoundManager::setIsMusic(0);
    showMenu();
    EXPECT_EQ(host->callCount("showInterstitital"), 1);
    EXPECT_TRUE(withPrefix(events->events(), "audio playBackgroundMusic").empty());
}

TEST_F(MenuTest, PlayAndHelpLeadWhereTheStoredMarksSay) {
    struct Case {
        const char* name;
        bool help;  // Help pressed, else Play
        int showIntro;
        SceneType next;
        bool isHelpAfter;
        int showIntroAfter;
    };
    // Play goes by ShowIntro: at 0 it opens the intro and sets the mark to 1, at 1 it opens the
    // shop. Help opens the intro either way and leaves ShowIntro as it was. Both write isHelp,
    // Play as false and Help as true.
    const Case cases[] = {
        {"first Play opens the intro", false, 0, SceneType::Help, false, 1},
        {"later Plays open the shop", false, 1, SceneType::Shop, false, 1},
        {"Help opens the intro as help", true, 0, SceneType::Help, true, 0},
        {"Help after the first Play", true, 1, SceneType::Help, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        store().setStringForKey("userNameKey", "Lan");
        store().setIntegerForKey("ShowIntro", c.showIntro);
        // The store starts with the opposite of the expected mark, and the later read uses that
        // opposite as its default too. The check can pass only if the button really wrote the
        // value; for the first Play, true has to become false.
        store().setBoolForKey("isHelp", !c.isHelpAfter);
        showMenu();
        tap(c.help ? kHelp : kPlay);
        LoadScene* l = loader();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getNextScene(), c.next);
        EXPECT_EQ(l->getCurrentScene(), SceneType::Menu);
        EXPECT_EQ(store().getBoolForKey("isHelp", !c.isHelpAfter), c.isHelpAfter);
        EXPECT_EQ(store().getIntegerForKey("ShowIntro", -1), c.showIntroAfter);
    }
}

// Two buttons released in one frame: the first hand-over is made, the second refused, and
// the refused one leaves the stored marks as the first left them.
TEST_F(MenuTest, AButtonWhoseHandOverIsRefusedWritesNothing) {
    const engine::Vec2 kOk = kNameOk;
    struct Case {
        const char* name;
        engine::Vec2 first, second;
        const char* storedName;  // null: no name stored, the dialog is open
        const char* isHelpAfter;
        const char* showIntroAfter;
    };
    // In the first row Play has written isHelp false and ShowIntro 1; a refused Help that still
    // wrote would turn isHelp to true. In the last row OK sets ShowIntro to 1 but never touches
    // isHelp, so a "false" there could only come from the refused Play.
    const Case cases[] = {
        {"Play then Help: the first-run intro ends on the shop", kPlay, kHelp, "Lan", "false", "1"},
        {"Help then Play: the intro opens as help, first run still to come", kHelp, kPlay, "Lan", "true", "0"},
        {"OK then Play: the name's intro, Play's mark not written", kOk, kPlay, nullptr, "<none>", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        store().setIntegerForKey("ShowIntro", 0);
        if (c.storedName) store().setStringForKey("userNameKey", c.storedName);
        showMenu();
        if (!c.storedName) {
            menu()->showEditBox();
            menu()->getNameEditBox()->setText("Lan");
        }
        auto& input = engine::EventDispatcher::instance();
        // Two touch ids let both buttons be held at once. The frame after the two presses is
        // needed so that each button has taken its touch before the releases arrive together in
        // the next frame.
        input.queueTouch(0, TouchPhase::Began, c.first);
        input.queueTouch(1, TouchPhase::Began, c.second);
        frames(1);
        // Capturing begins after the presses, so the count covers only the frame of the two
        // releases, where exactly one refusal is expected.
        engine::LogCapture log;
        input.queueTouch(0, TouchPhase::Ended, c.first);
        input.queueTouch(1, TouchPhase::Ended, c.second);
        frames(1);
        EXPECT_EQ(log.countContaining("refused"), 1) << "the second hand-over was refused";
        ASSERT_NE(loader(), nullptr);
        EXPECT_EQ(loader()->getNextScene(), SceneType::Help);
        EXPECT_EQ(stored("isHelp"), c.isHelpAfter);
        EXPECT_EQ(stored("ShowIntro"), c.showIntroAfter);
        EXPECT_EQ(stored("userNameKey"), "Lan");
    }
}

TEST_F(MenuTest, ButtonsActOnlyWhenTheTouchEndsOnThem) {
    showMenu();
    // This touch begins on Play but ends away from it, while the one on Help never ends. Play
    // would have opened the name dialog and Help would have written isHelp, so the two checks
    // cover one button each.
    touch(TouchPhase::Began, kPlay);
    touch(TouchPhase::Moved, engine::Vec2(300, 600));
    touch(TouchPhase::Ended, engine::Vec2(300, 600));  // dragged off: cancelled
    touch(TouchPhase::Began, kHelp);
    EXPECT_EQ(dialogCount(), 0);
    EXPECT_EQ(stored("isHelp"), "<none>");
}

TEST_F(MenuTest, WithoutANameBothButtonsAskForItAndKeepOneDialog) {
    showMenu();
    tap(kPlay);
    ASSERT_EQ(dialogCount(), 1);
    EXPECT_EQ(stored("isHelp"), "<none>");  // Play writes no mark before the name exists
    engine::EditBox* box = menu()->getNameEditBox();
    // Help writes true and the Play after it leaves that standing, which shows that Play without a
    // name returns before writing its own false.
    tap(kHelp);
    tap(kPlay);
    EXPECT_EQ(dialogCount(), 1);
    EXPECT_EQ(menu()->getNameEditBox(), box);  // the open dialog stays the one OK reads
    EXPECT_TRUE(store().getBoolForKey("isHelp", false));  // Help marks first, name or not
    EXPECT_EQ(loader(), nullptr);

    engine::Sprite* frame = menu()->getNameDialog();
    EXPECT_EQ(frame->getLocalZOrder(), 99);
    EXPECT_EQ(frame->getPosition(), engine::Vec2(480, 320));
    EXPECT_EQ(box->getParent(), frame);
    EXPECT_EQ(box->getMaxLength(), 20);
    EXPECT_EQ(box->getReturnType(), engine::EditBoxReturnType::Send);
    EXPECT_EQ(box->getDelegate(), menu());
}

TEST_F(MenuTest, TheDialogSpeaksVietnameseOnlyForLanguageOne) {
    struct Case {
        int language;
        const char* placeholder;
        const char* message;
    };
    // Language 2 has its own button pictures, yet its dialog is in English like that of 0 and 9.
    // Only the number 1 selects the Vietnamese texts.
    const Case cases[] = {
        {1, "Mời bạn nhập tên", "Vui lòng không để trống"},
        {2, "Enter your name", "You must enter your name"},
        {0, "Enter your name", "You must enter your name"},
        {9, "Enter your name", "You must enter your name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        store().setBoolForKey("AutoLang", true);
        store().setIntegerForKey("CurrentLanguage", c.language);
        // The device recorder lives through all the cases, unlike the store. Left uncleared, the
        // second case would find two message boxes where one is expected.
        device->clear();
        showMenu();
        tap(kPlay);
        ASSERT_NE(menu()->getNameEditBox(), nullptr);
        EXPECT_EQ(menu()->getNameEditBox()->getPlaceholder(), c.placeholder);

        tap(kNameOk);  // nothing typed: refused with the box, which has no title
        EXPECT_EQ(withPrefix(device->events(), "device messageBox"),
                  std::vector<std::string>{std::string("device messageBox |") + c.message});
        EXPECT_EQ(dialogCount(), 1);
        EXPECT_EQ(stored("userNameKey"), "<none>");
        EXPECT_EQ(loader(), nullptr);
    }
}

TEST_F(MenuTest, NamesOfTwentyCharactersInAnyScriptAreStoredExactlyAndOpenTheIntro) {
    // The last name is made of printf conversions. It comes back unchanged only if no step on the
    // way to the store uses the name as a format string.
    const std::string names[] = {kVietnamese20, kJapanese20, "%s%n%x%p%d%%s%n%s%n%"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_EQ(engine::utf8::length(name), 20u);
        KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        showMenu();
        tap(kPlay);
        tap(kNameBox);  // the tap starts the typing
        ASSERT_TRUE(menu()->getNameEditBox()->isEditing());
        // With 21 characters the whole text is refused and the box stays empty, not cut to 20.
        // Once 20 are in, a further "x" is refused and the name stays as it was.
        type(name + "x");  // one character too many is refused whole
        EXPECT_EQ(menu()->getNameEditBox()->getText(), "");
        type(name);
        type("x");
        EXPECT_EQ(menu()->getNameEditBox()->getText(), name);

        tap(kNameOk);
        EXPECT_EQ(stored("userNameKey"), name);
        EXPECT_EQ(store().getIntegerForKey("ShowIntro", 0), 1);
        EXPECT_EQ(dialogCount(), 0);
        EXPECT_EQ(menu(), nullptr);  // handed over at this frame's switch
        ASSERT_NE(loader(), nullptr);
        EXPECT_EQ(loader()->getNextScene(), SceneType::Help);
        EXPECT_EQ(loader()->getCurrentScene(), SceneType::Menu);
    }
}

TEST_F(MenuTest, OkLeadsByTheHelpMarkAndTheIntroMark) {
    struct Case {
        const char* name;
        bool isHelp;
        int showIntro;
        bool handsOver;
        int showIntroAfter;
    };
    // OK tests isHelp first, then ShowIntro. With isHelp set it opens the intro and leaves
    // ShowIntro alone; otherwise 0 opens the intro and becomes 1, and 1 only closes the dialog.
    // The name is stored in all four rows.
    const Case cases[] = {
        {"help: the intro, intro mark untouched", true, 0, true, 0},
        {"help after the first Play", true, 1, true, 1},
        {"first Play: the intro, marked", false, 0, true, 1},
        {"intro already seen: the menu stays", false, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());
        store().setBoolForKey("isHelp", c.isHelp);
        store().setIntegerForKey("ShowIntro", c.showIntro);
        showMenu();
        menu()->showEditBox();
        menu()->getNameEditBox()->setText("Lan");
        tap(kNameOk);
        EXPECT_EQ(stored("userNameKey"), "Lan");
        EXPECT_EQ(store().getIntegerForKey("ShowIntro", -1), c.showIntroAfter);
        if (c.handsOver) {
            ASSERT_NE(loader(), nullptr);
            EXPECT_EQ(loader()->getNextScene(), SceneType::Help);
        } else {
            EXPECT_EQ(loader(), nullptr);
            ASSERT_NE(menu(), nullptr);
            EXPECT_EQ(dialogCount(), 0);
        }
    }
}

TEST_F(MenuTest, BackAndBackspaceAskTheHostForItsExitPromptOnRelease) {
    showMenu();
    host->clearEvents();
    key(engine::KeyCode::Back, true);
    // Neither of these keys was pressed before its release, and nor is Backspace below. The menu
    // goes by the release alone, and only for Back and Backspace.
    key(engine::KeyCode::Enter, false);
    key(engine::KeyCode::Other, false);
    EXPECT_EQ(host->callCount("clickBackOnMenuScene"), 0);
    key(engine::KeyCode::Back, false);
    EXPECT_EQ(host->callCount("clickBackOnMenuScene"), 1);
    key(engine::KeyCode::Backspace, false);
    EXPECT_EQ(host->callCount("clickBackOnMenuScene"), 2);
    // Class references taken to call the host have to be given back after each call; a count above
    // zero would mean that one is still held.
    EXPECT_EQ(host->openClassRefs(), 0);
    EXPECT_NE(menu(), nullptr);  // the menu itself never quits
    EXPECT_EQ(loader(), nullptr);
}

TEST_F(MenuTest, StoreAndSocialLinksOpenTheirConfiguredWebAddresses) {
    showMenu();
    tap(kMoreGame);
    tap(kRate);
    // These handlers are called directly with a null sender, so they must not rely on the button.
    // The call with Began has to open nothing: five calls and taps give four addresses, in the
    // order they were made.
    menu()->clickButtonLikeFb(nullptr, MenuScene::TouchType::Ended);
    menu()->clickButtonLikeTwiter(nullptr, MenuScene::TouchType::Ended);
    menu()->clickButtonLikeTwiter(nullptr, MenuScene::TouchType::Began);
    const std::vector<std::string> expected = {StudioLinks::moreGames(), StudioLinks::rate(), StudioLinks::facebook(),
                                               StudioLinks::twitter()};
    // Each is a web address, or the opener would refuse it.
    EXPECT_EQ(device->openedUrls(), expected);
    for (const std::string& url : expected) EXPECT_TRUE(engine::isWebUrl(url)) << url;
}

TEST_F(MenuTest, TheUnshownHighScoreButtonHandsOverToTheHighScores) {
    showMenu();
    menu()->clickButtonHighScore(menu()->getBtnHighScore(), MenuScene::TouchType::Ended);
    ASSERT_NE(loader(), nullptr);
    EXPECT_EQ(loader()->getNextScene(), SceneType::HighScore);
    EXPECT_EQ(loader()->getCurrentScene(), SceneType::Menu);
}

}  // namespace
}  // namespace menutest
