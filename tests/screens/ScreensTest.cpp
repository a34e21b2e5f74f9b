// Every screen that shows text, in each of the three languages, built on the real engine and
// the stand-in pack and drawn headless with the real fonts: each label's text must stand out
// from what lies right behind it (a contrast ratio of at least 4.5, relative luminance), stay
// inside the picture it sits on and inside the window, and not disappear under anything
// drawn after it. Screens without labels are drawn too, so that a label added to them later
// is checked, and so that BRIGHTFALL_SCREENS_DIR=<dir> keeps a picture of every screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenMeasure.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/io/AssetLocator.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/RecordingDeviceServices.h"
#include "engine/services/RecordingHostBridge.h"
#include "engine/services/RecordingHttpTransport.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "game/frontend/Dialogue.h"
#include "game/frontend/DialogueConversations.h"
#include "game/frontend/HighScoreScene.h"
#include "game/frontend/IntroItem.h"
#include "game/frontend/IntroScene.h"
#include "game/frontend/LevelScene.h"
#include "game/frontend/MenuScene.h"
#include "game/frontend/ScoreServiceClient.h"
#include "game/frontend/SettingLayer.h"
#include "game/frontend/UserDetail.h"
#include "game/gameplay/GameScene.h"
#include "game/shell/LoadScene.h"
#include "game/shell/MD5.h"
#include "game/shell/PlistManager.h"
#include "game/shop/ShopScene.h"
#include "support/EngineFixture.h"
#include "support/GameTestSupport.h"

using namespace screentest;
using TouchType = engine::Widget::TouchEventType;

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

const char* const kLanguageNames[3] = {"English", "Vietnamese", "Japanese"};
// A name a player of each language might type (the Vietnamese one as long as a name may be).
const char* const kPlayerNames[3] = {"Brightfall", "Nguyễn Thị Minh Khai", "山田花子"};

template <typename T>
T* childOf(engine::Node* node) {
    for (engine::Node* c : node->getChildren())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

class ScreensTest : public testenv::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testenv::useFreshProfileAndRecordedSound();
        host = std::make_unique<engine::RecordingHostBridge>();
        host->addMethods(BRIGHTFALL_HOST_CLASS,
                         {"showBanner", "hideBanner", "showInterstitital", "clickBackOnMenuScene"});
        device = std::make_unique<engine::RecordingDeviceServices>();
        http = std::make_unique<engine::RecordingHttpTransport>();
        ScoreServiceClient::overrideSettings("scores.test", "abcdefg");
        testenv::useStandInPack();
        // Every screen's sheets at once (no frame name is in two sheets), as the loading
        // screen leaves them for the screen it shows.
        PlistManager* sheets = PlistManager::getInstance();
        sheets->loadDataLoading();
        sheets->loadDataGame();
        sheets->loadDataMenu();
        sheets->loadDataShop();
        sheets->loadDataMap();
        sheets->loadDataHighScore();
        sheets->loadDataHelp();
        LoadScene::clearSceneCreators();
        engine::FontLibrary::instance().setUseFontMetrics(true);  // the window's layout
        screen = std::make_unique<ScreenMeasure>();
        ASSERT_TRUE(screen->ok());
    }
    void TearDown() override {
        screen.reset();
        EngineTest::TearDown();
        engine::FontLibrary::instance().reset();
        LoadScene::clearSceneCreators();
        ScoreServiceClient::restoreBuildSettings();
        engine::FrameCache::instance().removeAll();
        engine::TextureCache::instance().removeAllTextures();
        engine::AssetLocator::instance().reset();
        engine::AudioEngine::instance().useBackend(nullptr);
        engine::setRandomIntSource({});
        http.reset();
        device.reset();
        host.reset();
    }

    // Makes scene the running one; it has entered on return.
    engine::Scene* show(engine::Scene* scene) {
        auto* director = engine::Director::getInstance();
        if (director->getRunningScene()) director->replaceScene(scene);
        else director->runWithScene(scene);
        frames(1);  // a first step of every animation, so that sprites show their frames
        return scene;
    }
    static void setLanguage(int lang) { store().setIntegerForKey("CurrentLanguage", lang); }
    static std::string tag(const std::string& screenName, int lang) {
        return screenName + "-" + std::to_string(lang);
    }
    // Checks the running scene's labels and keeps a picture of it.
    std::vector<LabelLook> check(const std::string& what, int lang) {
        screen->keep(tag(what, lang));
        return expectLegibleLabels(*screen, what + " in " + kLanguageNames[lang]);
    }

    std::unique_ptr<engine::RecordingHostBridge> host;
    std::unique_ptr<engine::RecordingDeviceServices> device;
    std::unique_ptr<engine::RecordingHttpTransport> http;
    std::unique_ptr<ScreenMeasure> screen;
};

}  // namespace

TEST_F(ScreensTest, TheNameDialogShowsItsPlaceholderAndATypedNameLegiblyInsideTheBox) {
    for (int lang = 0; lang < 3; ++lang) {
        setLanguage(lang);
        engine::Scene* scene = show(MenuScene::createScene());
        auto* menu = dynamic_cast<MenuScene*>(scene->getChildByTag(1));
        ASSERT_NE(menu, nullptr);
        menu->showEditBox();
        auto placeholder = check("menu-name-dialog", lang);
        ASSERT_EQ(placeholder.size(), 1u) << "the placeholder alone";
        EXPECT_EQ(placeholder[0].picture, "NAME1.png");
        menu->getNameEditBox()->setText(kPlayerNames[lang]);
        auto typed = check("menu-name-typed", lang);
        ASSERT_EQ(typed.size(), 1u) << "the typed name alone";
        EXPECT_EQ(typed[0].text, kPlayerNames[lang]);
        EXPECT_EQ(typed[0].picture, "NAME1.png");
    }
}

TEST_F(ScreensTest, TheSettingsOverlayAndTheInfoCardKeepTheirLinesOnTheCard) {
    for (int lang = 0; lang < 3; ++lang) {
        setLanguage(lang);
        engine::Scene* scene = show(MenuScene::createScene());
        auto* menu = dynamic_cast<MenuScene*>(scene->getChildByTag(1));
        ASSERT_NE(menu, nullptr);
        check("menu", lang);
        menu->clickButtonSetting(nullptr, TouchType::Ended);
        auto* settings = childOf<SettingLayer>(scene);
        ASSERT_NE(settings, nullptr);
        check("settings", lang);
        settings->clickButtonInfo(nullptr, TouchType::Ended);
        auto lines = check("info", lang);
        ASSERT_EQ(lines.size(), 4u) << "studio, web, mail and languages";
        for (const LabelLook& l : lines) EXPECT_EQ(l.picture, "info.png") << l.text;
    }
}

TEST_F(ScreensTest, EveryConversationLineIsLegibleInsideTheSpeechFrame) {
    struct Conversation {
        const char* name;
        Dialogue::DialogType kind;
        int number;
    };
    const Conversation conversations[] = {
        {"intro", Dialogue::DialogType::Intro, 1}, {"win", Dialogue::DialogType::Win, 7},
        {"lose1", Dialogue::DialogType::Lose, 1},  {"lose2", Dialogue::DialogType::Lose, 2},
        {"lose3", Dialogue::DialogType::Lose, 3},  {"lose4", Dialogue::DialogType::Lose, 4},
        {"pass1", Dialogue::DialogType::Pass, 1},  {"pass2", Dialogue::DialogType::Pass, 2},
        {"pass3", Dialogue::DialogType::Pass, 3},  {"pass4", Dialogue::DialogType::Pass, 4},
        {"pass5", Dialogue::DialogType::Pass, 5},  {"pass6", Dialogue::DialogType::Pass, 6},
    };
    for (int lang = 0; lang < 3; ++lang) {
        setLanguage(lang);
        for (const Conversation& c : conversations) {
            engine::Scene* scene = show(engine::Scene::create());
            auto* layer = engine::Layer::create();
            scene->addChild(layer);
            auto* background = engine::Sprite::createWithSpriteFrameName("canh4bg.png");
            background->setPosition(480, 320);
            layer->addChild(background, -1);
            // The drawn lose conversation does not matter: all four show the same box.
            Dialogue* box = Dialogue::createDialog(c.kind, c.number, false);
            ASSERT_NE(box, nullptr);
            box->setPosition(480, 100);
            layer->addChild(box, 101);
            auto* label = childOf<engine::Label>(box);
            ASSERT_NE(label, nullptr);
            const DialogueConversation* lines = dialogueConversation(c.kind, c.number);
            ASSERT_NE(lines, nullptr);
            for (size_t i = 0; i < lines->lines[lang].size(); ++i) {
                if (i > 0) box->nextDialog();  // the next speaker: the frame turns as it does in play
                // The whole line, as the typewriter leaves it.
                label->setString(lines->lines[lang][i]);
                auto looks = check(std::string("conversation-") + c.name + "-" + std::to_string(i + 1), lang);
                ASSERT_EQ(looks.size(), 1u);
                EXPECT_EQ(looks[0].picture, "khung-nc.png") << looks[0].text;
            }
            if (c.kind == Dialogue::DialogType::Intro) {
                box->nextDialog();  // past the last line: the help picture
                check("help", lang);
            }
        }
    }
}

TEST_F(ScreensTest, EveryIntroPageIsLegibleWhereverItsTextHasRisenTo) {
    for (int lang = 0; lang < 3; ++lang) {
        setLanguage(lang);
        store().setStringForKey("userNameKey", kPlayerNames[lang]);
        engine::Scene* scene = show(IntroScene::createScene());
        auto* intro = childOf<IntroScene>(scene);
        ASSERT_NE(intro, nullptr);
        auto* item = childOf<IntroItem>(intro);
        ASSERT_NE(item, nullptr);
        for (int page = 0; page < 3; ++page) {
            if (page > 0) item->nextIntro();
            auto* label = childOf<engine::Label>(item);
            ASSERT_NE(label, nullptr);
            const float height = label->getContentSize().height;
            // The text hangs below the item's origin; from low on the screen to high.
            const std::pair<const char*, float> heights[] = {{"low", height + 10}, {"middle", 330 + height / 2}, {"high", 630}};
            for (const auto& [where, top] : heights) {
                item->setPosition(480, std::min(top, 630.0f));
                check("intro-page" + std::to_string(page + 1) + "-" + where, lang);
            }
        }
    }
}

TEST_F(ScreensTest, TheShopsTextsStayLegibleAndClearOfTheBuyButtonForEveryItem) {
    struct Case {
        const char* name;
        int maxWeapon, maxArmour, maxSkill, stars;
        std::vector<int> previews;
    };
    // A first visit (every first kind on offer), the last kinds on offer, and the last kinds
    // upgraded to 14 stars (the widest numbers with the buy button up).
    const Case cases[] = {
        {"first-visit", 0, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"last-kinds-on-offer", 4, 2, 2, 0, {5, 8, 11}},
        {"upgrading", 5, 3, 3, 14, {5, 8, 11}},
    };
    for (int lang = 0; lang < 3; ++lang) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            testenv::useFreshProfileAndRecordedSound();
            setLanguage(lang);
            store().setBoolForKey("ShowHelp", true);
            store().setStringForKey("userNameKey", kPlayerNames[lang]);
            store().setIntegerForKey("lasdjfsjd", 0);
            store().setStringForKey("wofiwjeflks", md5("98765"));
            store().setIntegerForKey("NINJA_MONEY", 98765);
            store().setIntegerForKey("NINJA_AMKHI", c.maxWeapon);
            store().setIntegerForKey("NINJA_GIAP", c.maxArmour);
            store().setIntegerForKey("NINJA_SKILL", c.maxSkill);
            for (const char* key : {"NINJA_AMKHI_STAR", "NINJA_GIAP_STAR", "NINJA_SKILL_STAR"})
                store().setIntegerForKey(key, c.stars);
            engine::Scene* scene = show(ShopScene::createScene());
            auto* shop = childOf<ShopScene>(scene);
            ASSERT_NE(shop, nullptr);
            for (int index : c.previews) {
                shop->changeSelectedItem(index);
                auto looks = check(std::string("shop-") + c.name + "-item" + std::to_string(index), lang);
                EXPECT_EQ(looks.size(), 4u) << "name, gold, stat and price";
            }
        }
    }
}

TEST_F(ScreensTest, TheTutorialArrowsPointPastTheShopsTextsWithoutCoveringThem) {
    for (int lang = 0; lang < 3; ++lang) {
        testenv::useFreshProfileAndRecordedSound();
        setLanguage(lang);
        store().setStringForKey("userNameKey", kPlayerNames[lang]);
        engine::Scene* scene = show(ShopScene::createScene());
        auto* shop = childOf<ShopScene>(scene);
        ASSERT_NE(shop, nullptr);
        for (int step = 0; step < 2; ++step) {
            if (step == 1) shop->clickPhiTieu1(shop->getBtnPhiTieu(1), TouchType::Began);  // on to the buy button
            // The arrow slides 40 px in 0.5 s, then starts again: look at both ends of its slide.
            check("shop-tutorial-step" + std::to_string(step + 1) + "-start", lang);
            frames(28);
            check("shop-tutorial-step" + std::to_string(step + 1) + "-end", lang);
        }
    }
}

TEST_F(ScreensTest, TheLevelMapAndTheHighScoreRowsAreLegible) {
    for (int lang = 0; lang < 3; ++lang) {
        setLanguage(lang);
        store().setIntegerForKey("CURRENT_MAP", 7);
        show(LevelScene::createScene());
        check("level-map", lang);

        engine::Scene* scene = show(HighScoreScene::createScene());
        auto* scores = childOf<HighScoreScene>(scene);
        ASSERT_NE(scores, nullptr);
        // Four rows: three medals, then a rank number on its badge.
        const char* const names[3][4] = {{"Brightfall", "Kenji", "Lan", "Quenlar"},
                                         {"Nguyễn Thị Thu", "Trần Văn Bảo", "Lê Hoàng", "Phạm Anh"},
                                         {"山田花子", "佐藤健", "鈴木一郎", "高橋"}};
        engine::Vector<UserDetail*> rows;
        const char* const gold[4] = {"987654", "54321", "9876", "1234"};
        for (int r = 0; r < 4; ++r) rows.pushBack(UserDetail::create(std::to_string(r + 1), names[lang][r], gold[r]));
        scores->setRows(rows);
        scores->reloadData();
        auto looks = check("high-scores", lang);
        EXPECT_EQ(looks.size(), 9u) << "one rank, four names, four scores";
    }
}

TEST_F(ScreensTest, TheGoldCounterOfEveryMapStandsOutFromItsSkyAndThePausePanelShows) {
    store().setIntegerForKey("lasdjfsjd", 0);
    store().setStringForKey("wofiwjeflks", md5("98765"));
    store().setIntegerForKey("NINJA_MONEY", 98765);
    engine::resetSystemRand();
    engine::seedRandomInt(7);
    for (int map = 1; map <= 7; ++map) {
        testenv::resetEngine();
        engine::Director::getInstance()->setView(engine::View::createHeadless("test"));
        PlistManager::getInstance()->loadDataQuai(map);
        engine::Scene* scene = GameScene::createScene(map);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->frame(0);
        auto* level = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
        ASSERT_NE(level, nullptr);
        auto looks = check("level-map" + std::to_string(map) + "-hud", 0);
        EXPECT_EQ(looks.size(), 1u) << "the gold counter";
        if (map == 1) {
            // The panel covers the gold counter on purpose: it is only looked at.
            for (int lang = 0; lang < 3; ++lang) {
                setLanguage(lang);
                level->pausePlay();
                frames(30);  // the panel's slide has ended
                screen->keep(tag("pause", lang));
                level->pausePlay();
            }
        }
    }
}
