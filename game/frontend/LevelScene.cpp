/*
 * Shows the map screen and turns a tap into the start of a level. init draws all flags as locked,
 * asks MapManager for the current map, and then reworks the flags up to that one. Only those maps
 * enter hitList, first as undrawn tap boxes and then as the flags themselves, each tagged with its
 * map number. onTouchBegan searches the list in order and passes the first hit's tag on to
 * LoadScene, so touching a locked map's flag starts nothing by itself.
 */
#include "game/frontend/LevelScene.h"

#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Animation.h"
#include "engine/scene/FrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/frontend/ScoreServiceClient.h"
#include "game/gameplay/MapManager.h"
#include "game/shell/LoadScene.h"

namespace {

struct MapPlace {
    engine::Vec2 flag;
    const char* region;
    engine::Vec2 regionAt;  // the name's (x, 640 - y)
};

// Map k is row k - 1. The numbers in a region's file name are its x and its y counted down from
// 640: BanDo1_261_171 gives (261, 640 - 171) = (261, 469).
const MapPlace kMaps[LevelScene::kMapCount] = {
    {{200, 477}, "BanDo1_261_171.png", {261, 469}}, {{206, 260}, "BanDo2_248_439.png", {248, 201}},
    {{600, 166}, "BanDo3_494_499.png", {494, 141}}, {{515, 318}, "BanDo4_459_349.png", {459, 291}},
    {{550, 455}, "BanDo5_496_238.png", {496, 402}}, {{750, 386}, "BanDo6_759_413.png", {759, 227}},
    {{680, 523}, "BanDo7_621_134.png", {621, 506}},
};

// Row kind - 1 holds the four frames of a flag kind, so the order must match the FlagKind values;
// the still frames Co11, Co21 and Co31 in init go with Cleared, Locked and Current.
const char* const kFlagFrames[3][4] = {
    {"Co11.png", "Co12.png", "Co13.png", "Co14.png"},
    {"Co21.png", "Co22.png", "Co23.png", "Co24.png"},
    {"Co31.png", "Co32.png", "Co33.png", "Co34.png"},
};

}  // namespace

engine::Scene* LevelScene::createScene() {
    auto* scene = engine::Scene::create();
    if (LevelScene* layer = LevelScene::create()) scene->addChild(layer);
    return scene;
}

LevelScene* LevelScene::create() {
    auto* layer = new LevelScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LevelScene::~LevelScene() = default;

bool LevelScene::init() {
    if (!engine::Layer::init()) return false;

    auto& dispatcher = engine::EventDispatcher::instance();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
    // Not swallowing: the map takes every touch anyway, and nothing lies behind it.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* background = engine::Sprite::createWithSpriteFrameName("BanDo.jpg");
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background, 0);

    for (int k = 1; k <= kMapCount; ++k) {
        engine::Sprite* flag = engine::Sprite::createWithSpriteFrameName("Co21.png");
        flag->setTag(k);
        flag->setPosition(kMaps[k - 1].flag);
        runAnimationFlag(flag, FlagKind::Locked);
        addChild(flag, 1);
        flags[k - 1] = flag;
    }

    int unlocked = MapManager::getCurrentMap();
    // Keeps the table lookups below in range: a value of 0 or 8 opens map 1 alone.
    if (unlocked < 1 || unlocked > kMapCount) unlocked = 1;

    using Member = void (LevelScene::*)();
    static const Member kCreateLevel[kMapCount] = {&LevelScene::createLevel1, &LevelScene::createLevel2,
                                                   &LevelScene::createLevel3, &LevelScene::createLevel4,
                                                   &LevelScene::createLevel5, &LevelScene::createLevel6,
                                                   &LevelScene::createLevel7};
    for (int k = 1; k <= unlocked; ++k) (this->*kCreateLevel[k - 1])();

    // With unlocked = 3, flags 1 and 2 become cleared, 3 becomes current, and 4 to 7 keep the
    // locked look given above.
    for (int k = 1; k <= unlocked; ++k) {
        engine::Sprite* flag = flags[k - 1];
        const bool current = k == unlocked;
        flag->setSpriteFrame(current ? "Co31.png" : "Co11.png");
        runAnimationFlag(flag, current ? FlagKind::Current : FlagKind::Cleared);
    }
    // Flags go in after all the tap boxes, so a box wins where it overlaps a neighbour's flag. For
    // unlocked = 3 the list ends up with six entries.
    for (int k = 1; k <= unlocked; ++k) hitList.pushBack(flags[k - 1]);
    return true;
}

void LevelScene::createLevel1() { createLevel(1); }
void LevelScene::createLevel2() { createLevel(2); }
void LevelScene::createLevel3() { createLevel(3); }
void LevelScene::createLevel4() { createLevel(4); }
void LevelScene::createLevel5() { createLevel(5); }
void LevelScene::createLevel6() { createLevel(6); }
void LevelScene::createLevel7() { createLevel(7); }

void LevelScene::createLevel(int k) {
    const MapPlace& place = kMaps[k - 1];
    // Added after the background at the same z, so it lies above it and below the flags.
    auto* region = engine::Sprite::createWithSpriteFrameName(place.region);
    region->setPosition(place.regionAt);
    addChild(region, 0);

    // Never added to the screen: the hit list alone holds it, as a box larger than the flag.
    auto* tapBox = engine::Sprite::createWithSpriteFrameName("clickMap.png");
    tapBox->setPosition(place.flag);
    tapBox->setTag(k);
    hitList.pushBack(tapBox);
}

void LevelScene::runAnimationFlag(engine::Sprite* flag, int kind) {
    if (!flag) return;
    // The flags of open maps already run the locked wave from init, and two animations at once
    // would fight over the sprite's frame.
    flag->stopAllActions();
    if (engine::Action* wave = animationFlagFly(kind)) flag->runAction(wave);
}

// A kind outside the frame table gives null, and runAnimationFlag then leaves the flag still.
engine::Action* LevelScene::animationFlagFly(int kind) {
    if (kind < FlagKind::Cleared || kind > FlagKind::Current) return nullptr;
    std::vector<engine::SpriteFrame*> frames;
    for (const char* name : kFlagFrames[kind - 1]) frames.push_back(engine::FrameCache::instance().frame(name));
    // Each flag draws its own pace, so the seven never wave in step.
    const float delay = static_cast<float>(engine::randomInt(0, 10) + 20) / 100.0f;
    auto* animation = engine::Animation::createWithSpriteFrames(frames, delay);
    return engine::RepeatForever::create(engine::Animate::create(animation));
}

void LevelScene::playGameWithLevel(int level) {
    LoadScene::handOver(LoadScene::SceneType::Game, LoadScene::SceneType::Map, level);
}

bool LevelScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = touch->getLocation();
    for (engine::Sprite* entry : hitList) {
        // The touch location is compared without conversion, so the layer must stay unmoved and
        // unscaled for the boxes to match what is seen.
        if (entry->getBoundingBox().containsPoint(at)) {
            playGameWithLevel(entry->getTag());
            // One touch must hand over only once, though a map's tap box and its flag can both
            // contain the point.
            break;
        }
    }
    return true;
}

void LevelScene::onTouchMoved(engine::Touch*, engine::Event*) {}

void LevelScene::onTouchEnded(engine::Touch*, engine::Event*) {}

void LevelScene::onKeyReleased(engine::KeyCode keyCode, engine::Event*) {
    if (keyCode == engine::KeyCode::Back || keyCode == engine::KeyCode::Backspace)
        LoadScene::handOver(LoadScene::SceneType::Shop, LoadScene::SceneType::Map);
}

// Takes the map number, not the array index: 1 gives flags[0], while 0 or 8 gives null instead of
// reading outside the array.
engine::Sprite* LevelScene::getFlag(int k) const { return k >= 1 && k <= kMapCount ? flags[k - 1] : nullptr; }

// This and the next three methods hold no logic of their own, so a change of behaviour belongs in
// ScoreServiceClient.
void LevelScene::postScore() { ScoreServiceClient::postScore(); }

void LevelScene::createRequest(const std::string& tag, const std::string& url) {
    ScoreServiceClient::createRequest(tag, url);
}

std::string LevelScene::UrlEncode(const std::string& text) { return ScoreServiceClient::UrlEncode(text); }

std::string LevelScene::ReplaceString(const std::string& text, const std::string& pattern,
                                      const std::string& replacement) {
    return ScoreServiceClient::ReplaceString(text, pattern, replacement);
}

// This and FromHex1 are global functions, not members, and pass their argument straight through.
char ToHex1(unsigned char nibble) { return ToHex(nibble); }

int FromHex1(unsigned char digit) { return FromHex(digit); }
