/*
 * Scrolls a column of cells inside a clipped view, keeping cells only for the indexes that overlap
 * it. reloadData asks the data source for the count and heights and lays them out; updateCells
 * then sends cells that left the view to a reuse queue and asks the source for the missing ones.
 * Scrolling moves container_, which holds the cells, and runs updateCells again. cellY_,
 * cellHeight_ and totalHeight_ describe the last reload, so a change in the source's count or
 * heights needs another one.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* source, const Size& size) {
    auto* t = new TableView();
    if (t->initWithViewSize(source, size)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

TableView::~TableView() = default;

bool TableView::initWithViewSize(TableViewDataSource* source, const Size& size) {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    dataSource_ = source;
    // Has to exist before reloadData, which reads and sets its position.
    container_ = Node::create();
    addChild(container_);
    setContentSize(size);
    reloadData();
    return true;
}

void TableView::setViewSize(const Size& size) {
    setContentSize(size);
    reloadData();
}

float TableView::getContentOffsetY() const { return container_->getPositionY(); }

// A view of 100 over content of 300 gives -200, where the content's top meets the view's top.
// Content of 60 gives 40.
float TableView::getMinContentOffsetY() const { return getContentSize().height - totalHeight_; }

// 0 puts the content's bottom at the view's bottom. Content shorter than the view has minimum and
// maximum equal, so it stays at the top and cannot scroll.
float TableView::getMaxContentOffsetY() const { return std::max(getMinContentOffsetY(), 0.0f); }

void TableView::reloadData() {
    RefPtr<TableView> hold(this);
    // Measured before the heights change, to keep the distance from the top across a reload:
    // offset -150 with minimum -200 is 50 down, and content grown from 300 to 400 in a view of 100
    // then gets -250.
    const float fromTop = getContentOffsetY() - getMinContentOffsetY();
    // The old cells are queued before the source is asked for new ones, so that it can reuse them
    // through dequeueCell.
    for (auto& [idx, cell] : visible_) enqueue(cell.get());
    visible_.clear();

    const long count = dataSource_ ? std::max(0L, dataSource_->numberOfCellsInTableView(this)) : 0;
    cellY_.assign(size_t(count), 0);
    cellHeight_.assign(size_t(count), 0);
    float y = 0;
    // Index 0 lies at the container's bottom and each next cell on top of the one before: heights
    // 40 and 50 give positions 0 and 40 and a total of 90. A negative height counts as 0, and such
    // a cell is never shown.
    for (long i = 0; i < count; ++i) {
        const float h = std::max(0.0f, dataSource_->tableCellSizeForIndex(this, i).height);
        cellY_[size_t(i)] = y;
        cellHeight_[size_t(i)] = h;
        y += h;
    }
    totalHeight_ = y;
    container_->setContentSize(Size(getContentSize().width, totalHeight_));
    container_->setPosition(0, std::clamp(getMinContentOffsetY() + fromTop, getMinContentOffsetY(),
                                          getMaxContentOffsetY()));
    updateCells();
}

void TableView::setContentOffsetY(float y) {
    const float clamped = std::clamp(y, getMinContentOffsetY(), getMaxContentOffsetY());
    // A scroll against either end changes nothing, so the delegate is not told.
    if (clamped == getContentOffsetY()) return;
    RefPtr<TableView> hold(this);
    container_->setPosition(0, clamped);
    updateCells();
    // Comes after updateCells, so the delegate finds the cells of the new offset.
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

bool TableView::overlapsView(long idx) const {
    // The visible stretch in the container's coordinates: offset -150 in a view of 100 gives 150
    // to 250. A cell from 100 to 150 only touches the edge and does not count.
    const float lo = -getContentOffsetY(), hi = lo + getContentSize().height;
    const float y = cellY_[size_t(idx)], h = cellHeight_[size_t(idx)];
    return h > 0 && y < hi && y + h > lo;
}

void TableView::enqueue(TableViewCell* cell) {
    // Holds the cell while the container lets go of it. The queue then takes its own reference,
    // or, when full, the cell is given up.
    RefPtr<TableViewCell> keep(cell);
    if (cell->getParent() == container_) container_->removeChild(cell);
    cell->reset();
    if (queue_.size() < kMaxQueuedCells) queue_.push_back(keep);
}

TableViewCell* TableView::dequeueCell() {
    if (queue_.empty()) return nullptr;
    // Takes a reference before the erase drops the queue's.
    RefPtr<TableViewCell> cell = queue_.front();
    queue_.erase(queue_.begin());
    // Handed out like a new cell: the pool drops this reference unless someone adopts it.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

void TableView::updateCells() {
    const long count = long(cellY_.size());
    // Cells that left the view go first, so the second loop can have them back from the queue. A
    // cell that was moved out of the container is dropped from visible_ too.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (it->first < count && overlapsView(it->first) && it->second->getParent() == container_) {
            ++it;
            continue;
        }
        // Taken before the erase, which drops the map's reference.
        RefPtr<TableViewCell> cell = it->second;
        it = visible_.erase(it);
        enqueue(cell.get());
    }
    if (!dataSource_) return;
    for (long i = 0; i < count; ++i) {
        if (!overlapsView(i) || visible_.count(i)) continue;
        TableViewCell* cell = dataSource_->tableCellAtIndex(this, i);
        // An index without a cell stays a gap and is asked for again at the next update, as is one
        // whose cell is refused below.
        if (!cell) continue;
        if (cell->getParent()) {
            warn(WarningKind::RefusedParented, "table view: the cell for index %ld already has a parent", i);
            continue;
        }
        cell->setIdx(i);
        cell->setPosition(0, cellY_[size_t(i)]);
        container_->addChild(cell);
        visible_[i] = cell;
    }
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    auto it = visible_.find(idx);
    return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<TableViewCell*> TableView::getVisibleCells() const {
    std::vector<TableViewCell*> out;
    for (const auto& [idx, cell] : visible_) out.push_back(cell.get());
    return out;
}

// One entry for each finger: false while the touch may still be a tap, true once it drags.
void TableView::touchBegan(Touch* touch) { dragging_[touch->getID()] = false; }

void TableView::touchMoved(Touch* touch) {
    bool& dragging = dragging_[touch->getID()];
    // Once past the threshold the touch stays a drag, even if the finger comes back to its start.
    if (!dragging && touch->getLocation().distance(touch->getStartLocation()) > kDragThreshold) dragging = true;
    if (!dragging) return;
    // Both points are converted in the table's own space, which scrolling does not move, so a
    // scaled table still follows the finger.
    const float dy = convertToNodeSpace(touch->getLocation()).y - convertToNodeSpace(touch->getPreviousLocation()).y;
    setContentOffsetY(getContentOffsetY() + dy);
}

void TableView::touchEnded(Touch* touch, bool inside) {
    auto it = dragging_.find(touch->getID());
    const bool dragged = it != dragging_.end() && it->second;
    // Erased before the early return, so no ended touch leaves an entry behind.
    if (it != dragging_.end()) dragging_.erase(it);
    if (dragged || !inside || !delegate_) return;
    // Cell positions are kept in the container's coordinates, so the touch has to be converted
    // there and not to the view.
    const float y = container_->convertToNodeSpace(touch->getLocation()).y;
    for (const auto& [idx, cell] : visible_) {
        const float cy = cellY_[size_t(idx)];
        if (y >= cy && y <= cy + cellHeight_[size_t(idx)]) {
            // The delegate may reload the table or release it: the references keep table and cell
            // alive through the call, and the return leaves the loop before visible_ is read
            // again.
            RefPtr<TableView> hold(this);
            RefPtr<TableViewCell> held(cell);
            delegate_->tableCellTouched(this, held.get());
            return;
        }
    }
}

void TableView::touchCancelled(Touch* touch) { dragging_.erase(touch->getID()); }

void TableView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const Size& s = getContentSize();
    // Clips to the view's rectangle, since cells at the edges reach beyond it.
    renderer.pushClip(parentTransform * getNodeToParentTransform(), Rect(0, 0, s.width, s.height));
    Widget::visit(renderer, parentTransform);
    renderer.popClip();
}

}  // namespace engine
