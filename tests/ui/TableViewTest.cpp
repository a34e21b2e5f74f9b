#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

using namespace engine;

namespace {

// count rows of 60 x 60, each cell tagged with its index; logs taps and counts scrolls.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(std::vector<std::string>& log) : log_(log) {}
    Size tableCellSizeForIndex(TableView*, long) override { return Size(60, 60); }
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
        ++cellCalls;
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) cell = TableViewCell::create();
        cell->setTag(int(idx));
        if (picture) cell->addChild(Sprite::createWithTexture(picture));
        return cell;
    }
    long numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        log_.push_back("touched " + std::to_string(cell->getIdx()));
    }
    void scrollViewDidScroll(TableView*) override { ++scrolls; }

    long count = 5;
    int cellCalls = 0;
    int scrolls = 0;
    bool reuse = false;
    Texture* picture = nullptr;

private:
    std::vector<std::string>& log_;
};

class TableViewTest : public uitest::UiTest {
protected:
    // The high-score screen's table: 570 x 290 at (180, 125).
    TableView* table(long count) {
        rows.count = count;
        TableView* t = TableView::create(&rows, Size(570, 290));
        t->setDelegate(&rows);
        t->setPosition(180, 125);
        scene->addChild(t, 1);
        return t;
    }
    static std::vector<int> tags(TableView* t) {
        std::vector<int> out;
        for (TableViewCell* c : t->getVisibleCells()) out.push_back(c->getTag());
        return out;
    }
    static float worldY(TableViewCell* c) { return c->convertToWorldSpace(Vec2(0, 0)).y; }

    Rows rows{log};
};

}  // namespace

TEST_F(TableViewTest, CellsStackFromTheBottomUpAndTheTableOpensAtTheTop) {
    struct Case {
        long count;
        std::vector<int> visible;  // lowest index first
        float lowestY;             // design y of the lowest visible cell's lower edge
    } cases[] = {
        {5, {0, 1, 2, 3, 4}, 115},  // 300 high in a 290 view: the top 290 show
        {2, {0, 1}, 295},           // shorter than the view: at its top edge (415)
        {20, {15, 16, 17, 18, 19}, 125 - 910 + 900},
        {0, {}, 0},
    };
    for (const Case& c : cases) {
        rows.cellCalls = 0;
        TableView* t = table(c.count);
        EXPECT_EQ(t->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(tags(t), c.visible) << c.count;
        EXPECT_EQ(rows.cellCalls, int(c.visible.size())) << c.count;  // only visible cells are made
        if (!c.visible.empty()) {
            EXPECT_EQ(worldY(t->cellAtIndex(c.visible.front())), c.lowestY) << c.count;
            EXPECT_EQ(worldY(t->cellAtIndex(c.visible.back())) + 60, 415) << c.count;
            EXPECT_EQ(t->cellAtIndex(c.visible.front())->getAnchorPoint(), Vec2(0, 0));
        }
        t->removeFromParent();
    }
}

TEST_F(TableViewTest, ReloadAsksAgainForEveryVisibleCellAndKeepsTheTopInView) {
    TableView* t = table(5);
    TableViewCell* before = t->cellAtIndex(4);
    t->reloadData();
    EXPECT_EQ(rows.cellCalls, 10);
    EXPECT_NE(t->cellAtIndex(4), before);
    EXPECT_EQ(t->getQueuedCellCount(), 5u);
    rows.count = 7;  // rows arrived
    t->reloadData();
    EXPECT_EQ(tags(t), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(worldY(t->cellAtIndex(6)) + 60, 415);
    for (int i = 0; i < 10; ++i) t->reloadData();
    EXPECT_LE(t->getQueuedCellCount(), TableView::kMaxQueuedCells);  // a source that never reuses
    TableViewCell* waiting = t->dequeueCell();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->getParent(), nullptr);
    EXPECT_EQ(waiting->getIdx(), TableViewCell::kNoIndex);
    t->removeFromParent();

    rows.reuse = true;  // a source that reuses gets the same cells back
    TableView* reusing = table(5);
    std::vector<TableViewCell*> first = reusing->getVisibleCells();
    reusing->reloadData();
    EXPECT_EQ(reusing->getVisibleCells(), first);
    EXPECT_EQ(reusing->getQueuedCellCount(), 0u);
    EXPECT_EQ(tags(reusing), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(TableViewTest, ATapIsACellTouchAndADragScrollsWithinTheLimits) {
    TableView* t = table(20);
    tap(Vec2(700, 385));  // the top cell spans y 355..415, and the whole width counts
    touch(0, TouchPhase::Began, Vec2(300, 200));
    touch(0, TouchPhase::Moved, Vec2(304, 203));  // 5 px: still a tap
    touch(0, TouchPhase::Ended, Vec2(304, 203));
    EXPECT_EQ(log, (std::vector<std::string>{"touched 19", "touched 16"}));  // 16 spans y 175..235
    EXPECT_EQ(rows.scrolls, 0);

    log.clear();
    drag(Vec2(300, 300), Vec2(300, 340), 4);  // four moves of 10 px: content up by 40
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(rows.scrolls, 4);
    EXPECT_EQ(t->getContentOffsetY(), -870);
    EXPECT_NE(t->cellAtIndex(14), nullptr);  // came into view
    drag(Vec2(300, 340), Vec2(300, 130), 4);  // down past the top: stops there
    EXPECT_EQ(t->getContentOffsetY(), t->getMinContentOffsetY());
    drag(Vec2(300, 130), Vec2(300, 3000), 2);
    EXPECT_EQ(t->getContentOffsetY(), 0);  // the bottom of the cells at the bottom of the view
    EXPECT_EQ(tags(t).front(), 0);
    tap(Vec2(300, 10));  // below the table
    EXPECT_TRUE(log.empty());
}

TEST_F(TableViewTest, TheCellsAreClippedToTheTable) {
    uitest::ClipRecorder recorder;
    table(5);
    draw(recorder);
    EXPECT_EQ(recorder.clips, (std::vector<std::string>{"push 180 125 570 290", "pop"}));

    // Through the real renderer: a cell picture twice as tall as a 100 x 50 table is cut.
    Image white{60, 100, std::vector<uint8_t>(60 * 100 * 4, 255)};
    Texture* picture = Texture::createFromImage(white, "ui:white");
    rows.picture = picture;
    scene->removeAllChildren();
    rows.count = 1;
    TableView* small = TableView::create(&rows, Size(100, 50));
    small->setPosition(10, 10);
    scene->addChild(small);
    auto canvas = SoftwareCanvas::create(960, 640);
    ASSERT_NE(canvas, nullptr);
    scene->visit(canvas->renderer(), AffineTransform::IDENTITY);
    const Image shot = canvas->readPixels();
    auto red = [&](int x, int y) { return shot.rgba[size_t(((640 - 1 - y) * 960 + x) * 4)]; };
    // The cell (anchored low-left at the table's top edge minus 60) shows its picture
    // centred on (0, 0): only the part inside y 10..60 may show.
    EXPECT_EQ(red(15, 30), 255);
    EXPECT_EQ(red(15, 65), 0);
    EXPECT_EQ(red(5, 30), 0);
    picture->release();
}
