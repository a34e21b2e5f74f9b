// A vertical table view: a clipped window of view size onto a column of cells that a data
// source gives, stacked from the bottom up (index 0 lowest, index count - 1 on top). Cells
// are nodes anchored at their lower-left corner, placed at x 0 in a container that
// scrolls; only the cells that overlap the view exist, and reloadData asks the data source
// again for every one of them. Cells that leave the view wait in a small reuse queue
// (dequeueCell); a source that never takes from it simply makes new cells.
//
// Scrolling (engine choice): the table opens showing the top of its cells, and cells that
// are shorter than the view together sit at its top edge. A reload keeps the distance
// scrolled down from the top. A drag, once it has moved more than kDragThreshold design
// pixels from where it began, moves the cells with the finger within those limits; there
// is no inertia and no bounce. A touch that ends without dragging and inside the view is a
// tap on the cell under it (by height alone: the whole width of the view counts).
//
// Touches follow Widget's rules (the view's rectangle, visibility, swallowing). The table
// draws its children clipped to its rectangle when the renderer can clip.
#pragma once
#include <cstddef>
#include <map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/Widget.h"

namespace engine {

class TableViewDataSource;
class TableViewDelegate;

class TableView : public Widget {
public:
    /// How far a touch moves before it is a drag and no longer a tap.
    static constexpr float kDragThreshold = 7;
    /// Most cells the reuse queue keeps.
    static constexpr size_t kMaxQueuedCells = 16;

    /// A table of size over source (not owned), filled at once (autoreleased).
    static TableView* create(TableViewDataSource* source, const Size& size);
    ~TableView() override;

    /// Sets the data source (not owned); call reloadData to use it.
    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    /// The data source, or null.
    TableViewDataSource* getDataSource() const { return dataSource_; }
    /// Sets the delegate (not owned; null for none).
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    /// The delegate, or null.
    TableViewDelegate* getDelegate() const { return delegate_; }
    /// Sets the size of the window onto the cells (the content size) and refills it.
    void setViewSize(const Size& size);
    /// The size of the window onto the cells.
    const Size& getViewSize() const { return getContentSize(); }

    /// Asks the data source again for the count, every size and every visible cell.
    void reloadData();
    /// The visible cell showing idx, or null.
    TableViewCell* cellAtIndex(long idx) const;
    /// The visible cells, lowest index first.
    std::vector<TableViewCell*> getVisibleCells() const;
    /// A cell that left the view, for the data source to fill again; null when none waits.
    TableViewCell* dequeueCell();
    /// Number of cells waiting in the reuse queue.
    size_t getQueuedCellCount() const { return queue_.size(); }
    /// The node that holds the cells and scrolls.
    Node* getContainer() const { return container_; }

    /// The container's y in the table's space.
    float getContentOffsetY() const;
    /// Moves the container to y, kept within the limits; the delegate hears of a change.
    void setContentOffsetY(float y);
    /// The lowest container y: the top of the cells at the top of the view.
    float getMinContentOffsetY() const;
    /// The highest container y: the bottom of the cells at the bottom of the view.
    float getMaxContentOffsetY() const;

    /// Draws the cells clipped to the table's rectangle.
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    TableView() = default;
    bool initWithViewSize(TableViewDataSource* source, const Size& size);
    void touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch, bool inside) override;
    void touchCancelled(Touch* touch) override;

private:
    void updateCells();
    void enqueue(TableViewCell* cell);
    bool overlapsView(long idx) const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    Node* container_ = nullptr;  // a child of the table
    std::vector<float> cellY_, cellHeight_;
    float totalHeight_ = 0;
    std::map<long, RefPtr<TableViewCell>> visible_;
    std::vector<RefPtr<TableViewCell>> queue_;
    std::map<int, bool> dragging_;  // touch id -> has become a drag
};

}  // namespace engine
