#include "game/frontend/HighScoreScene.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/frontend/ScoreServiceClient.h"
#include "game/shell/LoadScene.h"

namespace {

const engine::Color3B kRowColour(100, 26, 3);

engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

int language() { return store().getIntegerForKey("CurrentLanguage", 0); }

// This screen shows its Vietnamese pictures for every language but 0 and 2.
const char* titleFor(int lang) { return lang == 0 ? "TheRichest.png" : lang == 2 ? "topdaigia_jp.png" : "TopDaiGia.png"; }
const char* headerFor(int lang) { return lang == 0 ? "NameBXH.png" : lang == 2 ? "NameBXH_jp.png" : "TenBXH.png"; }

// row is a position in rows counted from 0, not the rank text. Positions 0 to 2 have a picture
// each; from 3 on they share one plate, on which the cell writes the number.
const char* badgeFor(long row) {
    switch (row) {
        case 0: return "kimcuong1.png";
        case 1: return "kimcuong2.png";
        case 2: return "kimcuong3.png";
        default: return "DeSo.png";
    }
}

// A touch reports several phases to the same call-back; acting on Ended alone makes one tap one
// action.
bool ended(engine::Widget::TouchEventType type) { return type == engine::Widget::TouchEventType::Ended; }

}  // namespace

engine::Scene* HighScoreScene::createScene() {
    auto* scene = engine::Scene::create();
    if (HighScoreScene* layer = HighScoreScene::create()) scene->addChild(layer);
    return scene;
}

// init runs before autorelease, so a layer that fails is still owned here alone and can be deleted
// directly; deleting one already in the release pool would free it twice.
HighScoreScene* HighScoreScene::create() {
    auto* layer = new HighScoreScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

HighScoreScene::~HighScoreScene() = default;

bool HighScoreScene::init() {
    if (!engine::Layer::init()) return false;

    auto* keys = engine::EventListenerKeyboard::create();
    // The call-backs set here and in showEditBox hold a bare this, so none of them may outlive the
    // layer.
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keys, this);

    auto* background = engine::Sprite::createWithSpriteFrameName("Highscore2.png");
    background->setPosition(480, 320);
    addChild(background, 0);

    const int lang = language();
    titleSprite = engine::Sprite::createWithSpriteFrameName(titleFor(lang));
    titleSprite->setPosition(495, 570);
    addChild(titleSprite, 0);
    headerSprite = engine::Sprite::createWithSpriteFrameName(headerFor(lang));
    headerSprite->setPosition(380, 450);
    addChild(headerSprite, 0);

    auto* close = engine::Button::create("x.png", "", "");
    close->setPosition(870, 560);
    close->setScale(1.5f);
    close->setTouchCallback([this](engine::Widget* w, engine::Widget::TouchEventType t) { clickButonClose(w, t); });
    addChild(close, 2);

    tableView = engine::TableView::create(this, engine::Size(570, 290));
    tableView->setDelegate(this);
    tableView->setPosition(180, 125);
    addChild(tableView, 1);

    // Asked for last, so that the table exists by the time there are scores to show.
    getScore();
    return true;
}

void HighScoreScene::onKeyReleased(engine::KeyCode keyCode, engine::Event*) {
    if (keyCode == engine::KeyCode::Back || keyCode == engine::KeyCode::Backspace) returnMenu();
}

void HighScoreScene::scrollViewDidScroll(engine::TableView*) {}

void HighScoreScene::scrollViewDidZoom(engine::TableView*) {}

void HighScoreScene::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    engine::log("cell touched at index: %ld", cell ? cell->getIdx() : engine::TableViewCell::kNoIndex);
}

engine::Size HighScoreScene::tableCellSizeForIndex(engine::TableView*, long) { return engine::Size(60, 60); }

// Index and position run opposite ways. With 10 rows, index 9 gives r = 0 and the first medal, and
// index 0 gives r = 9; index 10 or -1 gives r = -1 or 10 and returns null. The badge follows r
// while the number is the row's own rank text, so rows must be in rank order, best first, for the
// two to agree.
engine::TableViewCell* HighScoreScene::tableCellAtIndex(engine::TableView*, long idx) {
    const long count = static_cast<long>(rows.size());
    const long r = count - 1 - idx;
    if (r < 0 || r >= count) return nullptr;
    UserDetail* row = rows.at(static_cast<size_t>(r));
    const std::string rank = row->getRank(), name = row->getName(), score = row->getScore();

    // Always a new cell: one from the reuse queue would keep the children of its old row.
    auto* cell = engine::TableViewCell::create();

    auto* rule = engine::Sprite::createWithSpriteFrameName("DuongKe.png");
    rule->setAnchorPoint(engine::Vec2(0, 0));
    rule->setPosition(0, 0);

    auto* badge = engine::Sprite::createWithSpriteFrameName(badgeFor(r));
    badge->setAnchorPoint(engine::Vec2(0, 0));
    badge->setPosition(10, 10);
    badge->setTag(104);

    const engine::Size badgeSize = badge->getContentSize();
    auto* rankLabel = engine::Label::createWithTTF(rank, "hlbrush3.ttf", 25);
    rankLabel->setTag(100);
    rankLabel->setColor(kRowColour);
    // The badge is placed by its corner, so half its size leads to its centre. For a badge 40 by
    // 40 the label lands at (30, 27), which puts the name's left edge at x 150 and the score's
    // right edge at 545, inside the table's 570. The label is placed even for the top three,
    // because the name and score take their positions from it.
    rankLabel->setPosition(badge->getPositionX() + badgeSize.width / 2, badge->getPositionY() + badgeSize.height / 2 - 3);
    const engine::Vec2 at = rankLabel->getPosition();

    auto* nameLabel = engine::Label::createWithSystemFont(name, "Helvetica-Bold", 20);
    nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    nameLabel->setTag(101);
    nameLabel->setColor(kRowColour);
    nameLabel->setPosition(at.x + 120, at.y);

    auto* scoreLabel = engine::Label::createWithTTF(score, "hlbrush3.ttf", 25);
    scoreLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    scoreLabel->setTag(102);
    scoreLabel->setColor(kRowColour);
    scoreLabel->setPosition(at.x + 515, at.y);

    cell->addChild(rule);
    cell->addChild(badge);
    if (r >= 3) cell->addChild(rankLabel);  // the top three show their medal without a number
    cell->addChild(nameLabel);
    cell->addChild(scoreLabel);
    return cell;
}

// Must count the same rows that tableCellAtIndex reads, since that method turns the index round
// with this number.
long HighScoreScene::numberOfCellsInTableView(engine::TableView*) { return static_cast<long>(rows.size()); }

// The four edit box calls only log. The name is read from the box when OK is touched, so pressing
// return does not submit it.
void HighScoreScene::editBoxEditingDidBegin(engine::EditBox* box) {
    engine::log("editBox %p DidBegin !", static_cast<void*>(box));
}

void HighScoreScene::editBoxEditingDidEnd(engine::EditBox* box) {
    engine::log("editBox %p DidEnd !", static_cast<void*>(box));
}

void HighScoreScene::editBoxTextChanged(engine::EditBox* box, const std::string&) {
    engine::log("editBox %p TextChange !", static_cast<void*>(box));
}

void HighScoreScene::editBoxReturn(engine::EditBox* box) {
    engine::log("editBox %p BoxReturn!", static_cast<void*>(box));
}

// The back key and the close button both leave through here, which keeps one order: the HTTP
// client goes first, then the next scene is asked for.
void HighScoreScene::returnMenu() {
    engine::HttpClient::destroyInstance();
    LoadScene::handOver(LoadScene::SceneType::Menu, LoadScene::SceneType::HighScore);
}

void HighScoreScene::clickButonClose(engine::Widget*, engine::Widget::TouchEventType type) {
    if (ended(type)) returnMenu();
}

// Call this after changing rows, or the table goes on showing its old cells. The test covers a
// call made before init has built the table.
void HighScoreScene::reloadData() {
    engine::log("%zd", static_cast<ssize_t>(rows.size()));
    if (tableView) tableView->reloadData();
}

void HighScoreScene::showMessageBox() {
    engine::DeviceServices::current().messageBox("Cannot request data, please try again", "Failure");
}

// A non-null nameDialog is also the mark that a dialog is open. The children are placed in the
// dialog's own unscaled units and shrunk to offset its 1.8: the buttons come out at 1.8 x 2/3 =
// 1.2 on screen, and the 353 by 70 edit box at 9/7, about 454 by 90.
void HighScoreScene::showEditBox() {
    if (nameDialog) return;  // one dialog at a time
    nameDialog = engine::Sprite::create("pauseDialog.png");
    nameDialog->setScale(1.8f);
    nameDialog->setPosition(460, 420);
    // Above the table (z 1), which would otherwise cover the dialog's buttons and take their touches.
    addChild(nameDialog, 3);

    nameEditBox = engine::EditBox::create(engine::Size(353, 70), "name.png", engine::PictureSource::File);
    nameEditBox->setScale(5.0f / 7.0f);
    nameEditBox->setDelegate(this);
    nameEditBox->setPosition(nameDialog->getContentSize().width / 2 - 20, 100);
    nameEditBox->setFont("font.ttf", 25);
    nameEditBox->setPlaceholder("Enter your name");
    nameEditBox->setMaxLength(20);
    nameDialog->addChild(nameEditBox);

    auto* ok = engine::Button::create("ok.png", "", "", engine::PictureSource::File);
    ok->setScale(2.0f / 3.0f);
    ok->setPosition(100, 50);
    ok->setTouchCallback([this](engine::Widget* w, engine::Widget::TouchEventType t) { clickButonOk(w, t); });
    nameDialog->addChild(ok);

    auto* cancel = engine::Button::create("cancel.png", "", "", engine::PictureSource::File);
    cancel->setScale(2.0f / 3.0f);
    cancel->setPosition(260, 50);
    cancel->setTouchCallback([this](engine::Widget* w, engine::Widget::TouchEventType t) { clickButonCancel(w, t); });
    nameDialog->addChild(cancel);
}

void HighScoreScene::clickButonOk(engine::Widget*, engine::Widget::TouchEventType type) {
    if (!ended(type) || !nameEditBox) return;
    const std::string name = nameEditBox->getText();
    if (name.empty()) {
        engine::DeviceServices::current().messageBox("You must enter your name", "");
        return;
    }
    // Stored before removeEditBox runs, because the score is posted from there and postScore is
    // passed no name. An empty name has already returned, leaving the dialog open for another try.
    store().setStringForKey("userNameKey", name);
    removeEditBox();
}

// The score is posted before the ranking is asked for again, so that the new list can take it in.
// Both pointers are cleared together: the edit box is the dialog's child, and a nameDialog left
// set would keep showEditBox from opening another.
void HighScoreScene::removeEditBox() {
    postScore();
    if (nameDialog) nameDialog->removeFromParent();
    nameDialog = nullptr;
    nameEditBox = nullptr;
    getScore();
}

void HighScoreScene::clickButonCancel(engine::Widget*, engine::Widget::TouchEventType type) {
    // The screen arrives by replacement, so there is no scene beneath it to pop back to:
    // Cancel closes the dialog and leaves the screen as it was.
    if (!ended(type) || !nameDialog) return;
    // Unlike OK, this path stores no name and sends no request.
    nameDialog->removeFromParent();
    nameDialog = nullptr;
    nameEditBox = nullptr;
}

// Draws the player's own line below the table. An empty rank means the player is outside the
// ranking: a message replaces the name, while the score is still shown. With the rank centred at x
// 210, the name starts at 360 and the score ends at 730.
void HighScoreScene::showCurrentUser(const std::string& name, const std::string& rank, const std::string& score) {
    auto* bar = engine::Sprite::createWithSpriteFrameName("Highscore1.png");
    bar->setPosition(480, 90);
    addChild(bar, 2);

    const float y = bar->getPositionY();
    auto* badge = engine::Sprite::createWithSpriteFrameName("DeSo.png");
    badge->setPosition(210, y);
    addChild(badge, 2);

    auto* rankLabel = engine::Label::createWithTTF(rank, "hlbrush3.ttf", 25);
    rankLabel->setColor(engine::Color3B::WHITE);
    rankLabel->setPosition(210, y);
    addChild(rankLabel, 2);
    engine::log("%s", rank.c_str());

    std::string shown = name;
    if (rank.empty()) shown = language() == 1 ? "Bạn không nằm trong top 600" : "You are not in top 600";
    auto* nameLabel = engine::Label::createWithSystemFont(shown, "Helvetica-Bold", 20);
    nameLabel->setColor(engine::Color3B::WHITE);
    nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    nameLabel->setPosition(rankLabel->getPositionX() + 150, rankLabel->getPositionY());
    addChild(nameLabel, 2);

    auto* scoreLabel = engine::Label::createWithTTF(score, "hlbrush3.ttf", 25);
    scoreLabel->setColor(engine::Color3B::WHITE);
    scoreLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    scoreLabel->setPosition(rankLabel->getPositionX() + 520, rankLabel->getPositionY());
    addChild(scoreLabel, 2);
}

void HighScoreScene::getScore() { ScoreServiceClient::getScore(); }

void HighScoreScene::postScore() { ScoreServiceClient::postScore(); }

// Like its neighbours, this only passes the call on; how requests are made and text is encoded is
// decided in ScoreServiceClient.
void HighScoreScene::createRequest(const std::string& tag, const std::string& url) {
    ScoreServiceClient::createRequest(tag, url);
}

std::string HighScoreScene::UrlEncode(const std::string& text) { return ScoreServiceClient::UrlEncode(text); }

std::string HighScoreScene::ReplaceString(const std::string& text, const std::string& pattern,
                                          const std::string& replacement) {
    return ScoreServiceClient::ReplaceString(text, pattern, replacement);
}
