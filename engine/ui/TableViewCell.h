// One cell of a table view: a plain node anchored at its lower-left corner that knows the
// index it shows. The data source builds it (or takes one from the table's reuse queue)
// and adds what it shows as children.
#pragma once
#include "engine/scene/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr long kNoIndex = -1;

    /// A new empty cell (autoreleased).
    static TableViewCell* create();
    /// Initialiser: anchor at the lower-left corner, no index.
    bool init() override;

    /// The index the cell shows (kNoIndex when it shows none).
    long getIdx() const { return idx_; }
    /// Sets the index (the table does this when it places the cell).
    void setIdx(long idx) { idx_ = idx; }
    /// Forgets the index (the table does this when the cell leaves the view).
    void reset() { idx_ = kNoIndex; }

protected:
    TableViewCell() = default;

private:
    long idx_ = kNoIndex;
};

}  // namespace engine
