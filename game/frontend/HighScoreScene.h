// The high-score screen: a title and column header in the current language, a close
// button and a vertical table of rows (rank, name, score; the first three with medals).
// It sends the score service's table request when it is made; replies are never read, so
// its rows stay empty unless something calls setRows. Close and the back key return to
// the menu through the loading screen, dropping the shared HTTP client's unsent requests.
//
// The score-service operations (getScore, postScore and their helpers) are the
// score-service client's, under this screen's names. The name dialog and the player's own
// row are built but nothing shows them.
#pragma once
#include <string>

#include "engine/base/Vector.h"
#include "engine/input/Event.h"
#include "engine/scene/Layer.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "engine/ui/Widget.h"
#include "game/frontend/UserDetail.h"

namespace engine {
class EditBox;
class Scene;
class Sprite;
class TableView;
}  // namespace engine

class HighScoreScene : public engine::Layer,
                       public engine::TableViewDataSource,
                       public engine::TableViewDelegate,
                       public engine::EditBoxDelegate {
public:
    /// An empty scene holding a new high-score layer.
    static engine::Scene* createScene();
    /// The layer's factory: null when its initialiser fails.
    static HighScoreScene* create();
    ~HighScoreScene() override;

    /// Background, title and header by language, close button, table; sends the table request.
    bool init() override;
    /// Back (6) or Backspace (7): back to the menu.
    virtual void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);

    /// Does nothing.
    void scrollViewDidScroll(engine::TableView* table) override;
    /// Does nothing.
    void scrollViewDidZoom(engine::TableView* table) override;
    /// Logs the touched cell's index.
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    /// 60 x 60 for every index.
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    /// A new cell for row count - 1 - idx, so that row 0 stands at the top.
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    /// The number of rows.
    long numberOfCellsInTableView(engine::TableView* table) override;

    /// Logs the box's address.
    void editBoxEditingDidBegin(engine::EditBox* box) override;
    /// Logs the box's address.
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    /// Logs the box's address.
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    /// Logs the box's address.
    void editBoxReturn(engine::EditBox* box) override;

    /// Drops the shared HTTP client, then hands over to the menu.
    void returnMenu();
    /// On touch ended: returnMenu.
    void clickButonClose(engine::Widget* sender, engine::Widget::TouchEventType type);
    /// Logs the number of rows and reloads the table's cells.
    void reloadData();
    /// The message box for a failed request.
    void showMessageBox();

    /// The name dialog: frame, name box, OK and Cancel.
    void showEditBox();
    /// On touch ended: an empty name gets a message box; otherwise it is stored and the dialog closes.
    void clickButonOk(engine::Widget* sender, engine::Widget::TouchEventType type);
    /// Posts the score, removes the dialog, asks for the table again.
    void removeEditBox();
    /// On touch ended: closes the dialog without storing or sending anything.
    void clickButonCancel(engine::Widget* sender, engine::Widget::TouchEventType type);
    /// The player's own row under the table.
    void showCurrentUser(const std::string& name, const std::string& rank, const std::string& score);

    /// The table request (the score-service client's).
    void getScore();
    /// The score post (the score-service client's).
    void postScore();
    /// Logs and sends a tagged GET request (the score-service client's).
    void createRequest(const std::string& tag, const std::string& url);
    /// Percent-encodes text (the score-service client's).
    std::string UrlEncode(const std::string& text);
    /// Replaces every occurrence of pattern (the score-service client's).
    std::string ReplaceString(const std::string& text, const std::string& pattern, const std::string& replacement);

    /// Replaces the rows, first row first (the seam for a reader of the service's replies);
    /// call reloadData to show them.
    void setRows(const engine::Vector<UserDetail*>& newRows) { rows = newRows; }
    /// The rows, first row first.
    const engine::Vector<UserDetail*>& getRows() const { return rows; }
    engine::TableView* getTableView() const { return tableView; }
    engine::Sprite* getNameDialog() const { return nameDialog; }
    engine::Sprite* getTitleSprite() const { return titleSprite; }
    engine::Sprite* getHeaderSprite() const { return headerSprite; }
    engine::EditBox* getNameEditBox() const { return nameEditBox; }

protected:
    HighScoreScene() = default;

private:
    // Children of the layer (or of the dialog), never held beyond that.
    engine::TableView* tableView = nullptr;
    engine::Sprite* nameDialog = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* headerSprite = nullptr;
    engine::EditBox* nameEditBox = nullptr;
    engine::Vector<UserDetail*> rows;
};
