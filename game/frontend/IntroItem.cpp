/*
 * Runs the intro as a chain of timed scrolls. createView builds the nodes and calls nextIntro,
 * which sets a page's text and background, puts the item on the bottom edge and starts a scroll
 * whose last action calls nextIntro again. The skip button and a release past the top enter the
 * same method, so page turns go through one place. currentIntro runs from -1 through 0, 1 and 2 to
 * 3, where it stays until the next createView. Grabbing the text stops the item's actions, and
 * letting go starts a fresh scroll.
 */
#include "game/frontend/IntroItem.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/frontend/Dialogue.h"
#include "game/frontend/IntroItemPages.h"

namespace {

// The running state of the one live intro.
int currentIntro = -1;
float speed = 60;  // points per second
// These three point to nodes held by the node tree: the label is the item's child, the other two
// are children of its layer. The live item's destructor nulls them, so the scroll and touch code
// tests them first.
engine::Label* introLabel = nullptr;
engine::Sprite* background = nullptr;
engine::Button* skipButton = nullptr;
engine::Size visibleSize;
engine::Vec2 lastPoint;
engine::Vec2 lastPosition;
IntroItem* _introItem = nullptr;
bool _isHelp = false;  // kept as given; the conversation reads the stored mark itself

int storedLanguage() { return engine::KeyValueStore::instance().getIntegerForKey("CurrentLanguage", 0); }

bool storedIsHelp() { return engine::KeyValueStore::instance().getBoolForKey("isHelp", false); }

// The stored name goes into the text as it is: it is never a format, and a "#" in it is
// never taken for a placeholder. An empty name counts as none.
std::string heroName() {
    std::string name = engine::KeyValueStore::instance().getStringForKey("userNameKey", "Brightfall");
    return name.empty() ? "Brightfall" : name;
}

engine::Vec2 windowCentre() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return {win.width / 2, win.height / 2};
}

}  // namespace

IntroItem* IntroItem::createIntro(bool help) {
    auto* item = new IntroItem();
    _introItem = item;
    if (!item->initIntro(help)) {
        delete item;
        _introItem = nullptr;
        return nullptr;
    }
    item->autorelease();
    return item;
}

IntroItem::~IntroItem() {
    // A clone, or an item already replaced by a newer one, must not clear pointers that the live
    // intro still uses.
    if (_introItem == this) {
        _introItem = nullptr;
        introLabel = nullptr;
        background = nullptr;
        skipButton = nullptr;
    }
}

IntroItem* IntroItem::clone() {
    auto* copy = new IntroItem();
    if (!copy->initWithTexture(getTexture())) {
        delete copy;
        return nullptr;
    }
    // Copied after initWithTexture, which resets the state to Ungrabbed. The copy gets no label,
    // listener or scroll.
    copy->state = state;
    copy->setPosition(getPosition());
    copy->setAnchorPoint(getAnchorPoint());
    copy->autorelease();
    return copy;
}

bool IntroItem::initIntro(bool help) {
    if (!Sprite::init()) return false;
    _isHelp = help;
    return true;
}

bool IntroItem::initWithTexture(engine::Texture* texture) {
    if (!Sprite::initWithTexture(texture)) return false;
    state = Ungrabbed;
    return true;
}

void IntroItem::onEnter() { Sprite::onEnter(); }

void IntroItem::onExit() { Sprite::onExit(); }

void IntroItem::createView() {
    engine::Node* layer = getParent();
    if (!layer) {
        engine::log("IntroItem: createView needs the item on its layer first");
        return;
    }
    // One below the first page, because nextIntro counts up before it shows anything.
    currentIntro = -1;

    // Not swallowing: the skip button, the next button and the help picture lie in front.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // A held text whose touch the system cancels would otherwise stay held for good.
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, this);

    visibleSize = engine::Director::getInstance()->getVisibleSize();
    addNextButton();

    introLabel = engine::Label::createWithSystemFont("", "", 30, engine::Size(500, 0), engine::TextHAlignment::Center);
    introLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    introLabel->setString(introPage(0, storedLanguage()));
    introLabel->setPosition(0, 0);
    introLabel->setAnchorPoint(engine::Vec2(0.5f, 1));  // the text hangs below the item
    addChild(introLabel);

    state = Ungrabbed;

    background = engine::Sprite::createWithSpriteFrameName(introBackGroundFile[0]);
    background->setPosition(windowCentre());
    layer->addChild(background, -1);

    nextIntro();
}

void IntroItem::addNextButton() {
    engine::Node* layer = getParent();
    if (!layer) return;
    const int lang = storedLanguage();
    const char* frame = lang == 1 ? "TiepTuc.png" : lang == 2 ? "next_jp.png" : "next.png";
    skipButton = engine::Button::create(frame);
    const engine::Size size = skipButton->getContentSize();
    // The half sizes turn the margins into a centre point: in a 960 wide view a 100 x 60 button
    // goes to (960 - 50 - 30, 30 + 70) = (880, 100).
    skipButton->setPosition(visibleSize.width - size.width / 2 - 30, size.height / 2 + 70);
    skipButton->setTouchCallback(
        [this](engine::Widget* sender, engine::Widget::TouchEventType type) { skipIntro(sender, type); });
    layer->addChild(skipButton, 99);
}

void IntroItem::skipIntro(engine::Widget*, engine::Widget::TouchEventType type) {
    engine::log("vaoday");
    if (type == engine::Widget::TouchEventType::Ended) nextIntro();
}

// The label hangs from the item by its top edge, so its bottom lies a full text height lower. With
// a 640 high window and a 200 high text, the item must rise to 840 before the last line is out of
// view.
float IntroItem::scrollTop() const {
    const float height = introLabel ? introLabel->getContentSize().height : 0;
    return engine::Director::getInstance()->getWinSize().height + height;
}

// The time follows from the distance, which keeps the speed the same from any starting point: 0 to
// 840 takes 840 / 60 = 14 seconds, 540 to 840 only 5. The item must not be above top already, or
// the time would be negative; onTouchEnded tests for that first.
void IntroItem::scrollTo(float top) {
    const float seconds = (top - getPositionY()) / speed;
    runAction(engine::Sequence::create({engine::MoveTo::create(seconds, engine::Vec2(getPositionX(), top)),
                                        engine::CallFunc::create([this] { nextIntro(); })}));
}

void IntroItem::nextIntro() {
    if (currentIntro <= 1) {
        ++currentIntro;
        // Drops the old scroll together with its closing call; left running, it would turn the
        // page a second time.
        stopAllActions();
        const std::string page = ReplaceAll(introPage(currentIntro, storedLanguage()), "#", heroName());
        // Set before scrollTop is called below, which measures the text now in the label.
        if (introLabel) introLabel->setString(page);
        // The page starts with the top of its text on the bottom edge of the screen.
        setPosition(visibleSize.width / 2, 0);
        scrollTo(scrollTop());
        if (background) background->setSpriteFrame(introBackGroundFile[currentIntro]);
    } else if (currentIntro == 2) {
        // From here on neither branch applies, so a scroll still running from the last page ends
        // in a call that does nothing.
        currentIntro = 3;
        if (introLabel) introLabel->setVisible(false);
        if (background) background->setSpriteFrame(introBackGroundFile[kIntroPageCount]);
        if (skipButton) skipButton->setVisible(false);
        Dialogue* box = Dialogue::createDialog(Dialogue::DialogType::Intro, 1, storedIsHelp());
        if (box && getParent()) {
            getParent()->addChild(box, 99);
            box->setPosition(engine::Director::getInstance()->getWinSize().width / 2, 100);
        }
    }
}

bool IntroItem::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 location = touch->getLocation();
    engine::log("IntroItem::onTouchBegan id = %d, x = %f, y = %f", touch->getID(), location.x, location.y);
    lastPoint = location;
    lastPosition = getPosition();
    if (skipButton) {
        // Reached only once the button is hidden: a visible button takes its own touches.
        const engine::Vec2 local = skipButton->convertToNodeSpace(location);
        const engine::Size size = skipButton->getContentSize();
        if (engine::Rect(0, 0, size.width, size.height).containsPoint(local)) {
            nextIntro();
            return false;
        }
    }
    if (state != Ungrabbed) return false;  // a second finger while the text is held
    // The scroll would otherwise pull the text from under the finger and could turn the page while
    // it is held.
    stopAllActions();
    state = Grabbed;
    engine::log("return true");
    return true;
}

void IntroItem::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 location = touch->getLocation();
    engine::log("IntroItem::onTouchMoved id = %d, x = %f, y = %f", touch->getID(), location.x, location.y);
    if (state != Grabbed) engine::log("IntroItem - Unexpected state!");
    // Only the finger's vertical travel counts: with the item at 200 when grabbed at 300, a finger
    // at 350 puts it at 350 + 200 - 300 = 250.
    setPosition(getPositionX(), location.y + lastPosition.y - lastPoint.y);
}

void IntroItem::onTouchEnded(engine::Touch*, engine::Event*) {
    if (state != Grabbed) engine::log("IntroItem - Unexpected state!");
    const float top = scrollTop();
    state = Ungrabbed;
    if (getPositionY() > top) {
        nextIntro();
        return;
    }
    scrollTo(top);
    if (background && background->getParent()) {
        // Keeps the index inside the background table: -1 gives the first picture, 3 the closing
        // one.
        const int shown = currentIntro < 0 ? 0 : currentIntro > kIntroPageCount ? kIntroPageCount : currentIntro;
        background->setSpriteFrame(introBackGroundFile[shown]);
        background->setPosition(windowCentre());
    }
}

bool IntroItem::containsTouchLocation(engine::Touch*) { return true; }

std::string IntroItem::ReplaceAll(std::string text, const std::string& pattern, const std::string& replacement) {
    if (pattern.empty()) return text;  // would match everywhere and never end
    size_t at = 0;
    while ((at = text.find(pattern, at)) != std::string::npos) {
        text.replace(at, pattern.size(), replacement);
        // Going on after the inserted text is what ends the loop when the replacement contains the
        // pattern: "#" replaced by "##" leaves at = 2, the end of the text, and no further match.
        at += replacement.size();
    }
    return text;
}

int IntroItem::getCurrentIntroIndex() { return currentIntro; }
