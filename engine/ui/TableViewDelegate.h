// What a table view tells about touches and scrolling. Not owned by the table.
#pragma once

namespace engine {

class TableView;
class TableViewCell;

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    /// The table's content moved (a drag or setContentOffsetY).
    virtual void scrollViewDidScroll(TableView* /*table*/) {}
    /// The table zoomed (tables never zoom; kept for delegates that implement it).
    virtual void scrollViewDidZoom(TableView* /*table*/) {}
    /// A tap without a drag ended on cell (its index is cell->getIdx()).
    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

}  // namespace engine
