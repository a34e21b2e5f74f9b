// What a table view asks for its cells. The table holds no reference to its data source;
// the source must outlive the table's use of it (the game's screens are both at once).
#pragma once
#include "engine/base/Geometry.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// The size of the cell at idx (its height is what the table stacks).
    virtual Size tableCellSizeForIndex(TableView* table, long idx) = 0;
    /// The cell that shows idx: a new one, or one from table->dequeueCell(); null skips it.
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    /// The number of cells.
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace engine
