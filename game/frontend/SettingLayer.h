// The settings overlay over the main menu: a dimmed screen with a panel holding the three
// language buttons and their radio marks, the sound and music switches and the info
// button. A language button stores "CurrentLanguage" at once; the switches go through
// SoundManager. It takes every touch over the menu, and a touch that ends outside the
// panel, or in the panel's top 80 units, closes it and makes the menu reload its language
// pictures. Touches on its buttons go to the buttons and never reach that rule.
#pragma once
#include "engine/input/Event.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
class Sprite;
class Touch;
}  // namespace engine

class SettingLayer : public engine::LayerColor {
public:
    using TouchType = engine::Widget::TouchEventType;

    /// The panel's tag among the overlay's children.
    static constexpr int PANEL_TAG = 123;
    /// The panel's top band that counts as outside it.
    static constexpr float PANEL_TOP_BAND = 80;

    /// The overlay's factory: null when its initialisation fails.
    static SettingLayer* create();
    ~SettingLayer() override;

    /// Dims the screen, registers the swallowing touch listener and builds the panel.
    bool init() override;
    /// Claims every touch, so that nothing under the overlay is reached.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    /// Nothing.
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    /// The closing rule.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    /// Marks the stored language's radio and shows its title.
    void loadRadio();
    /// Shows the sound switch's state.
    void loadButtonSound();
    /// Shows the music switch's state.
    void loadButtonMusic();

    /// Stores English (0).
    void clickButtonEn(engine::Widget* sender, TouchType type);
    /// Stores Vietnamese (1).
    void clickButtonVi(engine::Widget* sender, TouchType type);
    /// Stores Japanese (2).
    void clickButtonJp(engine::Widget* sender, TouchType type);
    /// Flips the sound-effects switch.
    void clickButtonSound(engine::Widget* sender, TouchType type);
    /// Flips the music switch; music already playing goes on.
    void clickButtonMusic(engine::Widget* sender, TouchType type);
    /// Opens the info card above the overlay.
    void clickButtonInfo(engine::Widget* sender, TouchType type);

    engine::Sprite* getRadioVi() const { return radioVi; }
    engine::Sprite* getRadioEn() const { return radioEn; }
    engine::Sprite* getRadioJp() const { return radioJp; }
    engine::Button* getBtnSound() const { return btnSound; }
    engine::Button* getBtnMusic() const { return btnMusic; }
    engine::Sprite* getSettingTitle() const { return settingTitle; }

protected:
    SettingLayer() = default;

private:
    void storeLanguage(int language);

    // All children of the overlay.
    engine::Sprite* radioVi = nullptr;
    engine::Sprite* radioEn = nullptr;
    engine::Sprite* radioJp = nullptr;
    engine::Button* btnSound = nullptr;
    engine::Button* btnMusic = nullptr;
    engine::Sprite* settingTitle = nullptr;
};
