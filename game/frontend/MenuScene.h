// The main menu: title art with a burning fire, Play, More games, Settings, Help and Rate.
// It picks the language from the device on the very first run, asks for the player's
// name before the first Play or Help, leads to the intro story (first Play, Help) or the
// shop (later Plays), opens the settings overlay and the store pages, starts the music
// and asks the host for a full-screen advert on every arrival, stops the music when left,
// and turns the back key into the host's exit prompt. It owns the stored "userNameKey",
// "isHelp", "ShowIntro" and "AutoLang", and the first-run "CurrentLanguage".
#pragma once
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/input/Event.h"
#include "engine/scene/Layer.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
class EditBox;
class Scene;
class Sprite;
}  // namespace engine

class MenuScene : public engine::Layer, public engine::EditBoxDelegate {
public:
    using TouchType = engine::Widget::TouchEventType;

    /// The menu layer's tag in its scene; the overlays find the menu by it.
    static constexpr int MENU_LAYER_TAG = 1;
    /// Most characters of a player's name.
    static constexpr int NAME_MAX_LENGTH = 20;

    /// The menu's scene, set by createScene; the overlays are added to it, above the menu.
    /// Cleared when that scene's menu layer goes, so it never points at a freed scene.
    static engine::Scene* scene;

    /// A new scene holding a new menu layer (tag 1, z 0); remembered in scene.
    static engine::Scene* createScene();
    /// The layer's factory: null when its initialisation fails.
    static MenuScene* create();
    ~MenuScene() override;

    /// After the base: the full-screen advert, then the menu music.
    void onEnterTransitionDidFinish() override;
    /// After the base: the music stops.
    void onExit() override;
    /// Back-key listener, first-run language, then the screen.
    bool init() override;
    /// Back (code 6) or Backspace (code 7) released: the host's exit prompt.
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

    /// Logs only.
    void editBoxEditingDidBegin(engine::EditBox* box) override;
    /// Logs only.
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    /// Logs only.
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    /// Logs only.
    void editBoxReturn(engine::EditBox* box) override;

    /// Gives Play and More games the normal picture of the stored language.
    void setUpViewWithLang();

    /// Play: the name dialog without a stored name, else the intro (first time) or the shop.
    void clickButtonPlay(engine::Widget* sender, TouchType type);
    /// Help: marks "isHelp", then the intro, or the name dialog without a stored name.
    void clickButtonHelp(engine::Widget* sender, TouchType type);
    /// Opens the settings overlay over the menu.
    void clickButtonSetting(engine::Widget* sender, TouchType type);
    /// Opens the store's page of the studio's other games.
    void clickButtonMoreGame(engine::Widget* sender, TouchType type);
    /// Opens this game's page in the store.
    void clickButtonRate(engine::Widget* sender, TouchType type);
    /// Hands over to the high-score screen (its button is never shown).
    void clickButtonHighScore(engine::Widget* sender, TouchType type);
    /// Opens the studio's Facebook page (no button on screen).
    void clickButtonLikeFb(engine::Widget* sender, TouchType type);
    /// Opens the studio's Twitter page (no button on screen).
    void clickButtonLikeTwiter(engine::Widget* sender, TouchType type);
    /// The name dialog's OK: refuses an empty name, else stores it and goes on.
    void clickButonOk(engine::Widget* sender, TouchType type);
    /// Removes the name dialog (nothing calls it: the dialog has no Cancel button).
    void clickButonCancel(engine::Widget* sender, TouchType type);

    /// Builds and shows the name dialog; while one is open it stays the only one.
    void showEditBox();
    /// Removes the name dialog with its children, if one is open.
    void removeEditBox();

    /// Play.
    engine::Button* getBtnPlay() const { return btnPlay; }
    /// The high-score button: built and wired, never on the screen.
    engine::Button* getBtnHighScore() const { return btnHighScore.get(); }
    /// More games.
    engine::Button* getBtnMoreGame() const { return btnMoreGame; }
    /// The open name dialog's frame, or null.
    engine::Sprite* getNameDialog() const { return nameDialog; }
    /// The open name dialog's edit box, or null.
    engine::EditBox* getNameEditBox() const { return nameEditBox; }

protected:
    MenuScene() = default;

private:
    engine::Button* btnPlay = nullptr;  // children of the layer
    engine::RefPtr<engine::Button> btnHighScore;  // never added, so the layer holds it
    engine::Button* btnMoreGame = nullptr;
    engine::Sprite* nameDialog = nullptr;  // child of the layer while the dialog is open
    engine::EditBox* nameEditBox = nullptr;  // child of nameDialog
    engine::Scene* menuScene_ = nullptr;  // the scene createScene made for this layer
};
