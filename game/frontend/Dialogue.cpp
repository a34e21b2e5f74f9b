/*
 * Runs a two-speaker conversation box that types out its first line character by character and
 * changes scene after its last. The running state sits in file-level variables, so only the newest
 * box is live, and update and nextDialog ignore an older one. update lengthens the label's text
 * until the line is whole; a press on the next button reaches nextDialog, which picks the next
 * line, turns the bar towards its speaker and restarts the typing. After the last line an intro
 * box empties itself and puts a help picture on its parent, whose touch changes scene, while other
 * kinds hand over directly.
 */
#include "game/frontend/Dialogue.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/services/KeyValueStore.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "game/frontend/DialogueConversations.h"
#include "game/shell/BridgeManager.h"
#include "game/shell/LoadScene.h"

namespace {

// The running state of the one live dialogue; createDialog resets most of it.
Dialogue* dialog = nullptr;
// Borrowed pointers to children of the live box: whatever removes those children must null these
// as well.
engine::Sprite* bar = nullptr;
engine::Sprite* character1 = nullptr;
engine::Sprite* character2 = nullptr;
engine::Label* dialogLabel = nullptr;
// Index of the line on show; equal to the number of lines once an intro box has been emptied.
int currentConversation = 0;
// Characters of the current line typed so far, not bytes.
int currentCharactorIndex = 0;
float timeTemp = 0;  // deliberately kept from one dialogue to the next
// Seconds between two typed characters.
float timeToShowOneCharacter = 0.05f;
bool finish = false;
int langue = 0;
bool _isHelpScene = false;
int _level = 1;

int storedLanguage() { return engine::KeyValueStore::instance().getIntegerForKey("CurrentLanguage", 0); }

// Each element has its own fallback for a language index other than 0, 1 and 2.
int lineLanguage(int lang) { return lang == 0 || lang == 1 ? lang : 2; }

// An index of 5 gets the picture for 0 here, the one for 1 in helpPictureFrame and the text of
// entry 2 in lineLanguage.
const char* nextButtonFrame(int lang) {
    if (lang == 1) return "TiepTuc.png";
    if (lang == 2) return "next_jp.png";
    return "next.png";
}

const char* helpPictureFrame(int lang) {
    if (lang == 0) return "helpen.jpg";
    if (lang == 2) return "helpjp.png";
    return "helpvi.jpg";
}

}  // namespace

Dialogue* Dialogue::createDialog(DialogType kind, int level, bool help) {
    auto* box = new Dialogue();
    dialog = box;
    if (!box->initDialog(kind, level, help)) {
        // Not autoreleased yet, so it is deleted directly.
        delete box;
        dialog = nullptr;
        return nullptr;
    }
    box->autorelease();
    return box;
}

// An older box that dies after a newer one was made leaves the pointers alone, since they now
// belong to the newer box's children.
Dialogue::~Dialogue() {
    // Its children go with it; nothing may reach them through the file's pointers.
    if (dialog == this) {
        dialog = nullptr;
        bar = character1 = character2 = nullptr;
        dialogLabel = nullptr;
    }
}

// initDialog calls Sprite::init directly and bypasses this method, which is why it schedules the
// update itself.
bool Dialogue::init() {
    if (!Sprite::init()) return false;
    scheduleUpdate();
    return true;
}

std::string Dialogue::getTextDialog() { return textDialog; }
void Dialogue::setTextDialog(const std::string& text) { textDialog = text; }
Dialogue::DialogType Dialogue::getDialogType() { return dialogType; }
void Dialogue::setDialogType(DialogType kind) { dialogType = kind; }
std::string Dialogue::getCharacterFileName() { return characterFileName; }
void Dialogue::setCharacterFileName(const std::string& fileName) { characterFileName = fileName; }
bool Dialogue::getIsGravityLeft() { return isGravityLeft; }
void Dialogue::setIsGravityLeft(bool left) { isGravityLeft = left; }

bool Dialogue::initDialog(DialogType kind, int level, bool help) {
    if (dialog != this) dialog = this;  // called without the factory
    if (!Sprite::init()) return false;
    finish = false;
    _level = level;
    _isHelpScene = help;
    currentCharactorIndex = 0;
    currentConversation = 0;

    setDialogType(kind);
    // Kept for the life of the box, so later lines and the help picture match the language it
    // opened with.
    langue = storedLanguage();

    // Lose ignores the level passed in: a draw of 10 leaves remainder 2 and gives 3. The result
    // must stay in _level, because nextDialog looks the conversation up again by it.
    if (kind == DialogType::Lose) {
        // Drawn anew at every game over, from the generator the game never seeds.
        _level = static_cast<int>(engine::systemRand() % 4) + 1;
    } else if (kind == DialogType::Pass && (level < 1 || level > 6)) {
        // No caller asks for this; a box with no line would leave the player stuck.
        _level = level < 1 ? 1 : 6;
        engine::log("Dialogue: no pass conversation for level %d, showing level %d's", level, _level);
    }
    // Checked before any child is made; createDialog then deletes the box and returns null.
    const DialogueConversation* conversation = dialogueConversation(kind, _level);
    if (!conversation) return false;

    setIsGravityLeft(false);
    setTextDialog(conversation->lines[lineLanguage(langue)][0]);

    character1 = engine::Sprite::createWithSpriteFrameName(conversation->portrait1);
    addChild(character1, 1);
    character2 = engine::Sprite::createWithSpriteFrameName(conversation->portrait2);
    addChild(character2, 1);

    bar = engine::Sprite::createWithSpriteFrameName("khung-nc.png");
    bar->setScaleY(1.5f);

    // Speaker 1 talks first, and the frame is mirrored while he does.
    const float frameWidth = bar->getContentSize().width;
    // The sign of this scale records who is talking, negative for speaker 1, and nextDialog reads
    // it back.
    bar->setScaleX(-1);
    const engine::Size p1 = character1->getContentSize();
    const engine::Size p2 = character2->getContentSize();
    // Speaker 1 stands on the right and speaker 2 on the left. With a frame 600 wide and portraits
    // of 200 x 200, they land at (300, 25) and (-300, 25).
    character1->setPosition(frameWidth / 2 - p1.width / 2 + 100, p1.height / 4 - 25);
    character2->setPosition(-(frameWidth / 2 - p2.width / 2 + 100), p2.height / 4 - 25);
    // Order 0 keeps the bar behind the portraits and button at 1 and the label at 3, although it
    // is added after the portraits.
    addChild(bar, 0);

    dialogLabel = engine::Label::createWithSystemFont("", "Roboto", 25, engine::Size(550, 150),
                                                      engine::TextHAlignment::Center, engine::TextVAlignment::Top);
    dialogLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    dialogLabel->setPosition(-40, -10);
    addChild(dialogLabel, 3);

    const char* nextFrame = nextButtonFrame(storedLanguage());
    // One frame serves all three button states; clickNext shows the press by scaling instead.
    auto* next = engine::Button::create(nextFrame, nextFrame, nextFrame);
    next->setPosition(350, -5);
    next->setTouchCallback([this](engine::Widget* sender, engine::Widget::TouchEventType type) { clickNext(sender, type); });
    addChild(next, 1);

    // The label starts empty, so the first line is typed from nothing.
    scheduleUpdate();
    return true;
}

void Dialogue::update(float dt) {
    if (dialog != this) return;  // a box left behind by a newer one stays still
    timeTemp += dt;
    if (timeTemp < timeToShowOneCharacter || finish) return;
    // Length is counted in characters because substr cuts by characters; a byte count would run
    // past the end of accented or Japanese text.
    if (currentCharactorIndex < static_cast<int>(engine::utf8::length(textDialog))) {
        ++currentCharactorIndex;
        if (dialogLabel) dialogLabel->setString(substr(textDialog, currentCharactorIndex));
        // The surplus time is dropped, so one call types at most one character: frames of 0.1 s
        // give 10 characters a second, not 20.
        timeTemp = 0;
    } else {
        // Reached one interval after the last character; typing then rests until changeText clears
        // the flag.
        finish = true;
    }
}

void Dialogue::clickNext(engine::Widget* sender, engine::Widget::TouchEventType type) {
    switch (type) {
        case engine::Widget::TouchEventType::Began:
            sender->setScale(1.2f);
            // Moves on even while the current line is still being typed, since nextDialog does not
            // look at finish.
            nextDialog();  // on the touch-down, not the release
            break;
        case engine::Widget::TouchEventType::Ended:
        // A release outside the button arrives as Cancelled and must restore the size too.
        case engine::Widget::TouchEventType::Cancelled: sender->setScale(1.0f); break;
        case engine::Widget::TouchEventType::Moved: break;
    }
}

void Dialogue::nextDialog() {
    if (dialog != this) return;
    const DialogueConversation* conversation = dialogueConversation(dialogType, _level);
    if (!conversation) return;
    const int lines = conversation->size();

    // With 3 lines, presses at index 0 and 1 show the next line, and a press at 2 falls through to
    // the ending below.
    if (currentConversation < lines - 1) {
        ++currentConversation;
        const int speaker = conversation->speakers[currentConversation];
        if (bar) {
            const float sx = bar->getScaleX();
            // Flips only when the sign disagrees with the speaker, so two lines in a row by one
            // speaker leave the bar as it is.
            if ((speaker == 1 && sx > 0) || (speaker == 2 && sx < 0)) bar->setScaleX(-sx);
        }
        changeText(conversation->lines[lineLanguage(langue)][currentConversation]);
        return;
    }
    if (currentConversation != lines - 1) return;  // the intro box, already emptied

    if (dialogType == DialogType::Intro) {
        // With 3 lines this becomes 3, which fails both tests above, so a further call cannot add
        // a second help picture.
        currentConversation = lines;
        // This may run inside the next button's own call-back; Widget holds the button until that
        // returns.
        removeAllChildren();
        bar = character1 = character2 = nullptr;
        dialogLabel = nullptr;
        finish = true;
        showHelpPicture();
        return;
    }
    // Two fingers in one frame would hand over once but ask for two adverts.
    if (LoadScene::handOver(LoadScene::SceneType::Shop, LoadScene::SceneType::Game)) BridgeManager::showInterstitial();
}

void Dialogue::showHelpPicture() {
    engine::Node* layer = getParent();
    if (!layer) {
        engine::log("Dialogue: not on a layer, so no help picture");
        return;
    }
    auto* picture = engine::Sprite::createWithSpriteFrameName(helpPictureFrame(langue));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    picture->setPosition(win.width / 2, win.height / 2);
    // Added to the parent, not to the box, so it is placed in the layer's space and does not
    // depend on the box's position.
    layer->addChild(picture, 5);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Captures the picture and not the box, so the box may go first. _isHelpScene is read when the
    // touch comes, not when the listener is made.
    listener->onTouchBegan = [picture](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 local = picture->convertToNodeSpace(touch->getLocation());
        const engine::Size size = picture->getContentSize();
        if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
        engine::log("==>TOUCH FIRE BUTTON x = %f, y = %f", local.x, local.y);
        // From the help scene the touch leads back to the menu with no advert; otherwise the
        // advert is shown only when handOver reports success.
        if (_isHelpScene) {
            LoadScene::handOver(LoadScene::SceneType::Menu, LoadScene::SceneType::Help);
        } else if (LoadScene::handOver(LoadScene::SceneType::Shop, LoadScene::SceneType::Help)) {
            BridgeManager::showInterstitial();
        }
        return true;
    };
    listener->onTouchEnded = [picture](engine::Touch*, engine::Event*) {
        engine::log("TOUCH FIRE BUTTON END.. ");
        picture->setOpacity(255);
    };
    // Tied to the picture, so the listener's touch priority follows the picture's place in the
    // scene.
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, picture);
}

void Dialogue::changeText(const std::string& line) {
    setTextDialog(line);
    if (dialogLabel) dialogLabel->setString(line);
    // The three go together: with finish left true, update would never type the new line, and an
    // old count would start it partway.
    timeTemp = 0;
    finish = false;
    currentCharactorIndex = 0;
}

std::string Dialogue::substr(const std::string& text, int n) {
    // A negative n must be caught before the cast, which would turn -1 into a huge count and
    // return the whole text.
    return engine::utf8::prefix(text, n < 0 ? 0 : static_cast<size_t>(n));
}

// Acts on the live box, whichever box it is called on, and does nothing when there is none.
void Dialogue::changeCharacter1FileName(const std::string& file, bool left) {
    if (!dialog) return;
    // The old portrait may already be detached, so its parent is checked first.
    if (character1 && character1->getParent()) character1->removeFromParent();
    character1 = engine::Sprite::create(file);
    dialog->addChild(character1, 0);
    changeCharacterGravity(left);
}

void Dialogue::changeCharacter2FileName(const std::string& file, bool left) {
    if (!dialog) return;
    if (character2 && character2->getParent()) character2->removeFromParent();
    character2 = engine::Sprite::create(file);
    dialog->addChild(character2, 0);
    changeCharacterGravity(left);
}

void Dialogue::changeCharacterGravity(bool left) {
    // Only speaker 1's portrait moves, whichever portrait was changed.
    if (!character1) return;
    const engine::Size size = character1->getContentSize();
    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    // With a window 800 wide and a portrait of 200 x 200, left gives (-200, 50) and right gives
    // (200, 50).
    if (left) {
        character1->setPosition(-size.width, size.height / 4);
    } else {
        character1->setPosition(winWidth / 2 - size.width, size.height / 4);
    }
}
