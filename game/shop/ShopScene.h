// The shop between levels: one full-screen layer in a scene of its own, built only by the
// loading screen. It shows the preview hero with his name and gold, the catalogue of
// weapons, armours and special skills with a preview of one item, and runs the two-step
// tutorial of the first visit. Items are bought, equipped and star-upgraded through the
// preview hero's profile operations; the shop keeps nothing of its own between visits
// except the stored tutorial mark "ShowHelp".
//
// Every button acts when its touch begins, not when it ends: next and home change the
// scene at touch-down. The buy button is hidden whenever the preview offers nothing, and
// a hidden button never gets a touch, which is what keeps a stale preview tag harmless.
//
// The three source files share the file-level state of ShopState.h:
//   ShopScene.cpp          set-up, navigation and the tutorial;
//   ShopSceneCatalogue.cpp the preview of one item and its star row;
//   ShopSceneBuying.cpp    the item and buy handlers, the refresh and the suggestion.
#pragma once
#include <string>

#include "engine/base/Vector.h"
#include "engine/input/Event.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
class Label;
class Scene;
class Sprite;
}  // namespace engine
struct ShopItem;

class ShopScene : public engine::Layer {
public:
    using TouchType = engine::Widget::TouchEventType;

    /// A new scene holding a new shop layer; the loading screen is its only caller.
    static engine::Scene* createScene();
    /// The layer's factory: null (and nothing left behind) when the set-up fails.
    static ShopScene* create();
    /// Releases the two effect frame lists and forgets the widgets it made.
    ~ShopScene() override;

    /// Builds the whole screen; false, with nothing built, when the base layer refuses.
    bool init() override;
    /// Only what the base does.
    void onExit() override;
    /// The back key (Escape 6 or Backspace 7) goes to the menu; never blocked.
    virtual void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);

    // --- navigation and tutorial (ShopScene.cpp) ---
    /// Shows the tutorial step of currentHelpIndex, unless "ShowHelp" is already stored.
    void showHelp();
    /// Continue button: on to the level map.
    void next(engine::Widget* sender, TouchType touchType);
    /// Home button: back to the menu.
    void home(engine::Widget* sender, TouchType touchType);

    // --- preview (ShopSceneCatalogue.cpp) ---
    /// Previews one ShopItemIndex: picture, texts, star row, badge, buy button, and equips
    /// an owned catalogue item; ends with the refresh.
    void changeSelectedItem(int index);
    /// Fills the star row from the stars of group 1 weapon, 2 armour, 3 skill, and shows it.
    void showStar(int group);
    /// Hides the star row.
    void hideStar();

    // --- handlers, buying and refresh (ShopSceneBuying.cpp) ---
    /// Current-weapon button: previews the equipped weapon.
    void clickVuKhiHienTai(engine::Widget* sender, TouchType touchType);
    /// Current-armour button: previews the equipped armour.
    void clickGiapHienTai(engine::Widget* sender, TouchType touchType);
    /// Current-skill button: previews the equipped special skill.
    void clickSkillHienTai(engine::Widget* sender, TouchType touchType);
    /// Weapon button 1; also moves the tutorial on to the buy button.
    void clickPhiTieu1(engine::Widget* sender, TouchType touchType);
    /// Weapon button 2.
    void clickPhiTieu2(engine::Widget* sender, TouchType touchType);
    /// Weapon button 3.
    void clickPhiTieu3(engine::Widget* sender, TouchType touchType);
    /// Weapon button 4.
    void clickPhiTieu4(engine::Widget* sender, TouchType touchType);
    /// Weapon button 5.
    void clickPhiTieu5(engine::Widget* sender, TouchType touchType);
    /// Armour button 1.
    void clickGiap1(engine::Widget* sender, TouchType touchType);
    /// Armour button 2.
    void clickGiap2(engine::Widget* sender, TouchType touchType);
    /// Armour button 3.
    void clickGiap3(engine::Widget* sender, TouchType touchType);
    /// Skill button 1 (skill kind 1).
    void clickSkill1(engine::Widget* sender, TouchType touchType);
    /// Skill button 2 (skill kind 2).
    void clickSkill2(engine::Widget* sender, TouchType touchType);
    /// Skill button 3 (skill kind 3).
    void clickSkill3(engine::Widget* sender, TouchType touchType);
    /// Buy button: buys or star-upgrades the previewed item, or refuses with a blink.
    void clickUpdate(engine::Widget* sender, TouchType touchType);
    /// The first preview: the next thing worth buying, else the equipped weapon.
    void sugguestUpdate();
    /// Gives every item button the picture of its state, and refreshes the money label.
    void updateNinjaAndItem();
    /// Money label := the preview hero's gold.
    void updateScoreLabel();
    /// One sparkle at position, in the background's coordinates.
    void showUpdateEffect(const engine::Vec2& position);

    // The widgets, as the handlers left them (tests read them; nothing else needs to).
    engine::Sprite* getShopBackground() const { return shopBackground; }
    engine::Button* getBtnVuKhiHienTai() const { return btnVuKhiHienTai; }
    /// Weapon button k, 1..5 (null otherwise).
    engine::Button* getBtnPhiTieu(int k) const;
    engine::Button* getBtnGiapHienTai() const { return btnGiapHienTai; }
    /// Armour button k, 1..3 (null otherwise).
    engine::Button* getBtnGiap(int k) const;
    engine::Button* getBtnSkillHienTai() const { return btnSkillHienTai; }
    /// Skill button k, 1..3 (null otherwise).
    engine::Button* getBtnSkill(int k) const;
    engine::Button* getBtnUpdate() const { return btnUpdate; }
    engine::Button* getBtnSelectedItem() const { return btnSelectedItem; }
    /// Star sprite i, 1..5 (null otherwise).
    engine::Sprite* getSpStar(int i) const;
    engine::Sprite* getSpSkillNumber() const { return spSkillNumber; }
    engine::Label* getLbItemStat() const { return lbItemStat; }
    engine::Label* getLbItemPrice() const { return lbItemPrice; }
    engine::Label* getLbShopMoney() const { return lbShopMoney; }

protected:
    ShopScene() = default;

private:
    /// The preview of catalogue item 1..11.
    void previewCatalogueItem(const ShopItem& item);
    /// The preview of an equipped view, -1 weapon, -2 armour, -3 skill.
    void previewEquipped(int index);
    /// The stat and price texts of item for the group's stars and highest owned kind.
    void writeItemTexts(const ShopItem& item, int stars, int owned);

    struct ItemHandler;
    /// What the fourteen item handlers share (the table in ShopSceneBuying.cpp).
    void itemTouched(engine::Widget* sender, TouchType touchType, const ItemHandler& handler);
    /// The purchase or upgrade named by the preview tag; success, and what to preview next.
    bool buySelected(int tag, int& next);
    /// What follows a success: the buy button hides, the puff, the refresh, the next preview.
    void afterPurchase(int next);
    /// What follows a refusal: one blink at a time, and the refusal sound every time.
    void refuse();
    /// Leaves for next (with the banner asked for again) on touch-down, unless the tutorial shows.
    void leave(engine::Widget* sender, TouchType touchType, int next, bool soundFirst, const char* logLine);

    engine::Sprite* shopBackground = nullptr;
    engine::Button* btnVuKhiHienTai = nullptr;
    engine::Button* btnPhiTieu1 = nullptr;
    engine::Button* btnPhiTieu2 = nullptr;
    engine::Button* btnPhiTieu3 = nullptr;
    engine::Button* btnPhiTieu4 = nullptr;
    engine::Button* btnPhiTieu5 = nullptr;
    engine::Button* btnGiapHienTai = nullptr;
    engine::Button* btnGiap1 = nullptr;
    engine::Button* btnGiap2 = nullptr;
    engine::Button* btnGiap3 = nullptr;
    engine::Button* btnSkillHienTai = nullptr;
    engine::Button* btnSkill1 = nullptr;
    engine::Button* btnSkill2 = nullptr;
    engine::Button* btnSkill3 = nullptr;
    engine::Button* btnUpdate = nullptr;
    engine::Button* btnSelectedItem = nullptr;
    engine::Sprite* spStar1 = nullptr;
    engine::Sprite* spStar2 = nullptr;
    engine::Sprite* spStar3 = nullptr;
    engine::Sprite* spStar4 = nullptr;
    engine::Sprite* spStar5 = nullptr;
    engine::Sprite* spSkillNumber = nullptr;
    engine::Label* lbItemStat = nullptr;
    engine::Label* lbItemPrice = nullptr;
    engine::Vector<engine::SpriteFrame*> changeFrames;
    engine::Vector<engine::SpriteFrame*> upgradeEffectFrames;
    engine::Label* lbShopMoney = nullptr;
};
