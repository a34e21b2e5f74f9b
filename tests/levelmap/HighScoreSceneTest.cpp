/*
 * Puts the high-score screen on stage and checks its pictures, table, name dialog and exits
 * against recorded network requests, device messages and stored values. Each test gets the layer
 * from showScreen and then either calls it directly or sends it taps and keys. Rows reach the
 * table in two steps, setRows and then reloadData, after which the visible cells can be read.
 * Settings such as the language are stored before the screen is made. Leaving the screen is seen
 * through the pending loader, which names the screen to go to and the one left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TextInput.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/frontend/HighScoreScene.h"
#include "game/frontend/UserDetail.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/PlistManager.h"

using namespace engine;
using SceneType = LoadScene::SceneType;

namespace {

// Compared as a whole, so a changed parameter or a changed order of parameters fails the test.
const std::string kTable = "http://scores.test/gscore/api/HiScore_Brightfall.jsp?cmd=2&gid=4&uid=";

class HighScoreTest : public screentest::ScreenTest {
protected:
    // The screen's data is loaded after the base set-up and before any screen is made, because the
    // screen's sprites are looked up by frame name; a frame that is not there would raise the
    // warning some tests count.
    void SetUp() override {
        ScreenTest::SetUp();
        PlistManager::getInstance()->loadDataHighScore();
    }
    HighScoreScene* showScreen() {
        Scene* scene = HighScoreScene::createScene();
        // The layer is the scene's first child. The scene owns it, so the returned pointer is good
        // only as long as that scene lives.
        auto* layer = dynamic_cast<HighScoreScene*>(scene->getChildren().at(0));
        show(scene);
        return layer;
    }
    static engine::Vector<UserDetail*> makeRows(int n) {
        engine::Vector<UserDetail*> rows;
        // Ranks count from 1 and names from 0, with scores falling by one: i = 2 gives rank "3",
        // "player 2" and "998".
        for (int i = 0; i < n; ++i)
            rows.pushBack(UserDetail::create(std::to_string(i + 1), "player " + std::to_string(i),
                                             std::to_string(1000 - i)));
        return rows;
    }
    static std::string frameOf(Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        return s ? s->getSpriteFrameName() : "<none>";
    }
    static std::string textOf(Node* n) {
        auto* l = dynamic_cast<Label*>(n);
        return l ? l->getString() : "<none>";
    }
};

}  // namespace

TEST_F(HighScoreTest, TitleAndHeaderFollowTheLanguageWithVietnameseForUnknownValues) {
    // 3 and -1 lie just outside the known values 0 to 2 and must give the same pictures as 1.
    const struct {
        int language;
        const char *title, *header;
    } cases[] = {{0, "TheRichest.png", "NameBXH.png"},  {1, "TopDaiGia.png", "TenBXH.png"},
                 {2, "topdaigia_jp.png", "NameBXH_jp.png"}, {3, "TopDaiGia.png", "TenBXH.png"},
                 {-1, "TopDaiGia.png", "TenBXH.png"}};
    for (const auto& c : cases) {
        KeyValueStore::instance().setIntegerForKey("CurrentLanguage", c.language);
        HighScoreScene* screen = showScreen();
        EXPECT_EQ(screen->getTitleSprite()->getSpriteFrameName(), c.title) << c.language;
        EXPECT_EQ(screen->getHeaderSprite()->getSpriteFrameName(), c.header) << c.language;
        EXPECT_EQ(screen->getTitleSprite()->getPosition(), Vec2(495, 570));
        EXPECT_EQ(screen->getHeaderSprite()->getPosition(), Vec2(380, 450));
    }
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 0);
}

TEST_F(HighScoreTest, OpensWithAnEmptyTableOneTableRequestAndNoMessageWhateverTheNetworkDoes) {
    HighScoreScene* screen = showScreen();
    // The whole list is compared, so a second request on opening would fail as well as a wrong
    // one.
    EXPECT_EQ(http->requests(), (std::vector<RecordedHttpRequest>{{"getScore", "GET", kTable}}));
    TableView* table = screen->getTableView();
    EXPECT_EQ(table->getPosition(), Vec2(180, 125));
    EXPECT_EQ(table->getViewSize(), Size(570, 290));
    EXPECT_TRUE(table->getVisibleCells().empty());
    // This settles the only waiting request. The frames that follow give the screen the chance to
    // react, and it must neither fill the table nor show a message box.
    http->failAll("refused");
    frames(2);
    http->answerAll(500);  // nothing waits any more: a no-op
    frames(2);
    EXPECT_TRUE(table->getVisibleCells().empty());
    EXPECT_TRUE(device->events().empty());
}

TEST_F(HighScoreTest, BackBackspaceAndCloseReturnToTheMenuAndDropUnsentRequests) {
    // Ways 0 to 2 leave the screen; way 3, the Enter key, is the counter-check that must not.
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        showScreen();
        ASSERT_EQ(http->waitingCount(), 1u);
        if (way == 0) pressKey(KeyCode::Back);
        if (way == 1) pressKey(KeyCode::Backspace);
        if (way == 2) tap(Vec2(870, 560));
        if (way == 3) pressKey(KeyCode::Enter);
        LoadScene* loader = pendingLoader();
        if (way == 3) {
            EXPECT_EQ(loader, nullptr);
            EXPECT_TRUE(HttpClient::hasInstance());
            // Enter leaves the screen open with its client alive, so the test has to destroy the
            // client itself.
            HttpClient::destroyInstance();
            continue;
        }
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->getNextScene(), SceneType::Menu);
        EXPECT_EQ(loader->getCurrentScene(), SceneType::HighScore);
        EXPECT_FALSE(HttpClient::hasInstance());
        // The request was still waiting when the screen was left, so an abort must be the last
        // thing recorded.
        EXPECT_EQ(http->events().back(), "http abort");
        // Lets the pending loader take over before the next round shows a new screen.
        frames(1);
    }
}

TEST_F(HighScoreTest, TheTableFillsBottomUpWithMedalsForTheTopThree) {
    HighScoreScene* screen = showScreen();
    screen->setRows(makeRows(5));
    // Capturing starts before the reload, which logs the number of rows.
    LogCapture log;
    screen->reloadData();
    EXPECT_TRUE(log.has("5"));
    TableView* table = screen->getTableView();
    ASSERT_EQ(table->getVisibleCells().size(), 5u);
    const char* badges[5] = {"kimcuong1.png", "kimcuong2.png", "kimcuong3.png", "DeSo.png", "DeSo.png"};
    // In each cell, tag 104 is the badge, 101 the name, 102 the score and 100 the rank number.
    // Cell indices run upwards from the bottom, so with five rows, row 0 is index 4 and row 4 is
    // index 0.
    for (long row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        TableViewCell* cell = table->cellAtIndex(4 - row);  // row 0 is the top cell
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(frameOf(cell->getChildByTag(104)), badges[row]);
        EXPECT_EQ(textOf(cell->getChildByTag(101)), "player " + std::to_string(row));
        EXPECT_EQ(textOf(cell->getChildByTag(102)), std::to_string(1000 - row));
        Node* rank = cell->getChildByTag(100);
        if (row < 3) {
            EXPECT_EQ(rank, nullptr);
            // Separator, badge, name and score make four children. The medal already tells the
            // rank, so only rows from the fourth on carry a fifth child with the number.
            EXPECT_EQ(cell->getChildrenCount(), 4u);
        } else {
            ASSERT_NE(rank, nullptr);
            EXPECT_EQ(textOf(rank), std::to_string(row + 1));
            EXPECT_EQ(rank->getPosition(), Vec2(30, 27));  // centred on the 40 x 40 plate, 3 px low
            EXPECT_EQ(cell->getChildrenCount(), 5u);
        }
        EXPECT_EQ(frameOf(cell->getChildren().at(0)), "DuongKe.png");
        EXPECT_EQ(cell->getChildByTag(101)->getPosition(), Vec2(150, 27));
        EXPECT_EQ(cell->getChildByTag(102)->getPosition(), Vec2(545, 27));
    }
    EXPECT_EQ(table->cellAtIndex(4)->getPositionY() > table->cellAtIndex(0)->getPositionY(), true);

    // Going from five rows to one must drop the old cells. The remaining cell has index 0, which
    // was the bottom row before, and still gets the first medal: badges follow the row, not the
    // index.
    screen->setRows(makeRows(1));
    screen->reloadData();
    ASSERT_EQ(table->getVisibleCells().size(), 1u);
    EXPECT_EQ(frameOf(table->cellAtIndex(0)->getChildByTag(104)), "kimcuong1.png");
    EXPECT_EQ(warningCount(WarningKind::MissingFrame), 0);
}

TEST_F(HighScoreTest, TouchingACellLogsItsIndex) {
    HighScoreScene* screen = showScreen();
    screen->setRows(makeRows(3));
    screen->reloadData();
    // With three rows the top cell is index 3 - 1 = 2, and that table index is what gets logged,
    // not the rank.
    TableViewCell* top = screen->getTableView()->cellAtIndex(2);
    ASSERT_NE(top, nullptr);
    LogCapture log;
    // Taps are given in stage coordinates, so the point inside the cell is converted first.
    const Vec2 at = top->convertToWorldSpace(Vec2(100, 30));
    tap(at);
    EXPECT_TRUE(log.has("cell touched at index: 2"));
}

TEST_F(HighScoreTest, TheNameDialogStoresANameThenPostsAndAsksForTheTableAgain) {
    HighScoreScene* screen = showScreen();
    screen->showEditBox();
    ASSERT_NE(screen->getNameDialog(), nullptr);
    EditBox* box = screen->getNameEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMaxLength(), 20);
    EXPECT_EQ(box->getPlaceholder(), "Enter your name");
    Node* dialog = screen->getNameDialog();
    // Both points are worked out while the dialog exists, since a successful OK removes it. The
    // cancel point is used later on a second dialog, which therefore has to open in the same
    // place.
    const Vec2 ok = dialog->convertToWorldSpace(Vec2(100, 50));
    const Vec2 cancel = dialog->convertToWorldSpace(Vec2(260, 50));

    tap(ok);  // empty: a message, nothing stored or sent
    EXPECT_EQ(device->events(), (std::vector<std::string>{"device messageBox |You must enter your name"}));
    EXPECT_EQ(KeyValueStore::instance().getStringForKey("userNameKey", "<none>"), "<none>");
    EXPECT_NE(screen->getNameDialog(), nullptr);

    // The space and the ampersand test the encoding: they must arrive as + and %26, as a bare &
    // would end the name parameter early.
    box->setText("Ann & Lee");
    // Forgets the request made on opening, so the counts below cover only what OK sends: first the
    // score, then the table.
    http->clear();
    tap(ok);
    EXPECT_EQ(KeyValueStore::instance().getStringForKey("userNameKey", ""), "Ann & Lee");
    EXPECT_EQ(screen->getNameDialog(), nullptr);
    ASSERT_EQ(http->requests().size(), 2u);  // a fresh profile's rank score reads 50
    EXPECT_EQ(http->requests()[0].tag, "postScore");
    EXPECT_NE(http->requests()[0].url.find("&name=Ann+%26+Lee&sc=50&tk="), std::string::npos);
    EXPECT_EQ(http->requests()[1].tag, "getScore");

    screen->showEditBox();
    // A different name, so that a cancel that stored it anyway would be noticed.
    screen->getNameEditBox()->setText("Someone Else");
    http->clear();
    tap(cancel);  // closes without storing or sending
    EXPECT_EQ(screen->getNameDialog(), nullptr);
    EXPECT_EQ(KeyValueStore::instance().getStringForKey("userNameKey", ""), "Ann & Lee");
    EXPECT_TRUE(http->requests().empty());
    EXPECT_EQ(pendingLoader(), nullptr);
}

TEST_F(HighScoreTest, ThePlayersOwnRowSaysWhenHeIsOutsideTheTop) {
    const struct {
        int language;
        // Without a rank the message takes the name's place. Language 2 gets the English message,
        // and with rank 12 the name itself appears.
        const char *rank, *shown;
    } cases[] = {{1, "", "Bạn không nằm trong top 600"}, {0, "", "You are not in top 600"},
                 {2, "", "You are not in top 600"}, {1, "12", "Ann"}};
    for (const auto& c : cases) {
        KeyValueStore::instance().setIntegerForKey("CurrentLanguage", c.language);
        HighScoreScene* screen = showScreen();
        // The child count before the call is also the index of the first child it adds, so the new
        // nodes are read at fixed offsets from it: 0 the plate, 2 the rank, 3 the name or message,
        // 4 the node at the right end.
        const size_t before = screen->getChildrenCount();
        screen->showCurrentUser("Ann", c.rank, "300");
        ASSERT_EQ(screen->getChildrenCount(), before + 5);
        const auto& children = screen->getChildren();
        EXPECT_EQ(frameOf(children[before]), "Highscore1.png");
        EXPECT_EQ(textOf(children[before + 2]), c.rank);
        EXPECT_EQ(textOf(children[before + 3]), c.shown);
        EXPECT_EQ(children[before + 3]->getPosition(), Vec2(360, 90));
        EXPECT_EQ(children[before + 4]->getPosition(), Vec2(730, 90));
    }
}

TEST_F(HighScoreTest, ARowHoldsItsThreeTexts) {
    // The accented name must come back byte for byte, as std::string compares bytes.
    UserDetail* row = UserDetail::create("1", "Việt", "900");
    EXPECT_EQ(row->getRank(), "1");
    EXPECT_EQ(row->getName(), "Việt");
    EXPECT_EQ(row->getScore(), "900");
    row->setName("B");
    EXPECT_EQ(row->getName(), "B");
}
