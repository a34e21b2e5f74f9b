// The shop's file-level state, one copy for the program, shared by the three source files
// of ShopScene. Each new shop layer sets it up again; the widget pointers do not own what
// they point at (the scene graph does), and the layer's destructor clears the ones it made,
// so nothing points into a shop that has gone.
#pragma once

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine
class Ninja;

namespace shop {

/// The preview hero, made without a physics world by each set-up.
extern Ninja* ninja_shop;
/// Tutorial arrow pointing at weapon button 1.
extern engine::Sprite* muiten1;
/// Tutorial arrow pointing at the buy button.
extern engine::Sprite* muiten2;
/// Home button (main menu).
extern engine::Button* btnHome;
/// Continue button (level map).
extern engine::Button* btnNext;
/// The hero's name.
extern engine::Label* lbNinjaName;
/// The stored "CurrentLanguage", read once by each set-up.
extern int language;
/// Tutorial step: 0 arrow at weapon button 1, 1 arrow at the buy button, else finished.
extern int currentHelpIndex;
/// The tutorial is on screen; it blocks every button but weapon 1 (and buy at step 1).
extern bool isHelpShowing;

/// The try-outs on the preview hero: a weapon of kind flies off to the right, the hero runs
/// in armour kind's look, the hero strikes with special skill kind. Nothing without a hero.
void tryOutFire(int kind);
void tryOutGiap(int kind);
void tryOutSkill(int kind);

}  // namespace shop
