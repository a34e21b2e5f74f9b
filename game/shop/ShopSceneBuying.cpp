// What makes the shop act: the fourteen item handlers, the buy button that buys the
// previewed item or raises it by one star, what follows a purchase (sparkles, a puff on
// the hero, the refresh and the next preview) and a refusal (one blink of the money label
// at a time, the refusal sound every time), the first preview, and the refresh that gives
// every item button the picture of its state. Everything bought is stored by the hero's
// profile at once; what follows a purchase is only shown.
#include <algorithm>

#include "engine/actions/Animate.h"
#include "engine/actions/Blink.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/SoundManager.h"
#include "game/shop/ShopCatalogue.h"
#include "game/shop/ShopScene.h"
#include "game/shop/ShopState.h"

using namespace shop;

struct ShopScene::ItemHandler {
    const char* logLine;
    unsigned int (*sound)();  // null: none here
    void (*tryOut)(int kind);  // null: none here
    int kind;
    int index;                 // the ShopItemIndex previewed
    float pressedScale;
    float restScale;
    bool worksInTutorial;
};

namespace {

void showPicture(engine::Button* button, const std::string& picture) { button->loadPictures(picture, picture, ""); }

engine::Animate* playOnce(const engine::Vector<engine::SpriteFrame*>& frames, float delay) {
    return engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay, 1));
}

// What to preview after the last kind of a group was bought or raised to 15 stars: the
// kind after the equipped one in another group that is not yet at its last kind. It may
// be owned already (the equipped kind can lie below the owned one); previewing equips it.
// The equipped kind of each group, never above the owned one: a damaged save may equip a
// kind it does not own, and the kind after it would belong to another group.
int equippedWeapon() { return std::min(int(ninja_shop->getLoaiAmKhi()), ninja_shop->getMaxAmKhi()); }
int equippedArmour() { return std::min(int(ninja_shop->getLoaiGiap()), ninja_shop->getMaxGiap()); }
int equippedSkill() { return std::min(int(ninja_shop->getLoaiSkill()), ninja_shop->getMaxSkill()); }

int suggestionAfter(ShopGroup group) {
    const int w = equippedWeapon();
    const int a = equippedArmour();
    const int s = equippedSkill();
    switch (group) {
        case ShopGroup::Weapon: return a <= 2 ? 6 + a : s <= 2 ? 9 + s : 5;
        case ShopGroup::Armour: return w <= 4 ? 1 + w : s <= 2 ? 9 + s : 8;
        case ShopGroup::Skill: return w <= 4 ? 1 + w : a <= 2 ? 6 + a : 11;
    }
    return 0;
}

}  // namespace

void ShopScene::itemTouched(engine::Widget* sender, TouchType touchType, const ItemHandler& handler) {
    if (isHelpShowing && !handler.worksInTutorial) return;
    if (touchType == TouchType::Ended || touchType == TouchType::Cancelled) {
        sender->setScale(handler.restScale);
        return;
    }
    if (touchType != TouchType::Began) return;
    engine::log("%s", handler.logLine);
    if (handler.sound) handler.sound();
    // The try-out runs for every item touched, owned or not; only the preview equips.
    if (handler.tryOut) handler.tryOut(handler.kind);
    changeSelectedItem(handler.index);
    sender->setScale(handler.pressedScale);
}

void ShopScene::clickPhiTieu1(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickPhiTieu1", &SoundManager::fire, &tryOutFire, 1, 1, 1.2f, 1.0f, true};
    itemTouched(sender, touchType, h);
    if (touchType == TouchType::Began && !engine::KeyValueStore::instance().getBoolForKey("ShowHelp", false)) {
        currentHelpIndex = 1;  // the arrow moves on to the buy button, now offering weapon 1
        showHelp();
    }
}

void ShopScene::clickPhiTieu2(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickPhiTieu2", &SoundManager::fire, &tryOutFire, 2, 2, 1.2f, 1.0f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickPhiTieu3(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickPhiTieu3", &SoundManager::fire, &tryOutFire, 3, 3, 1.2f, 1.0f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickPhiTieu4(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickPhiTieu4", &SoundManager::fire, &tryOutFire, 4, 4, 1.2f, 1.0f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickPhiTieu5(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickPhiTieu5", &SoundManager::fire, &tryOutFire, 5, 5, 1.2f, 1.0f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickGiap1(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickGiap1", nullptr, &tryOutGiap, 1, 6, 1.2f, 1.0f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickGiap2(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickGiap2", nullptr, &tryOutGiap, 2, 7, 1.2f, 1.0f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickGiap3(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickGiap3", nullptr, &tryOutGiap, 3, 8, 1.2f, 1.0f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickSkill1(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickSkill1", &SoundManager::skill1, &tryOutSkill, 1, 9, 1.2f, 1.0f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickSkill2(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickSkill2", &SoundManager::skill3, &tryOutSkill, 2, 10, 1.2f, 1.0f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickSkill3(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickSkill3", &SoundManager::skill4, &tryOutSkill, 3, 11, 1.2f, 1.0f, false};
    itemTouched(sender, touchType, h);
}

// The equipped views play their own sound and try-out.
void ShopScene::clickVuKhiHienTai(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickVuKhiHienTai", nullptr, nullptr, 0, -1, 0.7f, 0.6f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickGiapHienTai(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickGiapHienTai", nullptr, nullptr, 0, -2, 0.7f, 0.6f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickSkillHienTai(engine::Widget* sender, TouchType touchType) {
    static const ItemHandler h{"clickSkillHienTai", nullptr, nullptr, 0, -3, 0.7f, 0.6f, false};
    itemTouched(sender, touchType, h);
}

void ShopScene::clickUpdate(engine::Widget*, TouchType touchType) {
    if (isHelpShowing && currentHelpIndex != 1) return;
    if (touchType != TouchType::Began) return;  // its scale never changes
    if (isHelpShowing) {
        // The tutorial ends, and is stored as shown, before anything is bought: a purchase
        // that fails now does not bring it back on later visits.
        currentHelpIndex = 2;
        showHelp();
    }
    engine::log("clickUpdate");
    int next = 0;
    if (buySelected(btnSelectedItem->getTag(), next)) afterPurchase(next);
    else refuse();
}

bool ShopScene::buySelected(int t, int& next) {
    Ninja* hero = ninja_shop;
    auto sparkleAt = [this](engine::Node* a, engine::Node* b) {
        showUpdateEffect(a->getPosition());
        showUpdateEffect(b->getPosition());
    };
    switch (t) {
        case 1: case 2: case 3: case 4:
            if (!hero->buyAmKhi(AmKhi::LoaiAmKhi(t))) return false;
            sparkleAt(getBtnPhiTieu(t), btnVuKhiHienTai);
            next = t + 1;
            return true;
        case 6: case 7:
            if (!hero->buyGiap(Ninja::LoaiGiap(t - 5))) return false;
            sparkleAt(getBtnGiap(t - 5), btnGiapHienTai);
            next = t + 1;
            return true;
        case 9: case 10:
            if (!hero->buySkill(SpecialSkill::LoaiSpecialSkill(t - 8))) return false;
            sparkleAt(getBtnSkill(t - 8), btnSkillHienTai);
            next = t + 1;
            return true;
        case 5:
            if (hero->getMaxAmKhi() == 5) {
                if (!hero->updateStarAmKhi()) return false;
                sparkleAt(btnVuKhiHienTai, btnSelectedItem);
                showStar(1);
                next = hero->getStarAmKhi() <= 14 ? t : suggestionAfter(ShopGroup::Weapon);
            } else {
                if (!hero->buyAmKhi(AmKhi::LoaiAmKhi::PhiTieu5)) return false;
                sparkleAt(btnPhiTieu5, btnVuKhiHienTai);
                next = suggestionAfter(ShopGroup::Weapon);
            }
            return true;
        case 8:
            if (hero->getMaxGiap() == 3) {
                if (!hero->updateStarGiap()) return false;
                sparkleAt(btnGiapHienTai, btnSelectedItem);
                showStar(2);
                next = hero->getStarGiap() <= 14 ? t : suggestionAfter(ShopGroup::Armour);
            } else {
                if (!hero->buyGiap(Ninja::LoaiGiap::Giap3)) return false;
                sparkleAt(btnGiap3, btnGiapHienTai);
                next = suggestionAfter(ShopGroup::Armour);
            }
            return true;
        case 11:
            if (hero->getMaxSkill() == 3) {
                if (!hero->updateStarSkill()) return false;
                sparkleAt(btnSkillHienTai, btnSelectedItem);
                showStar(3);
                next = hero->getStarSkill() <= 14 ? t : suggestionAfter(ShopGroup::Skill);
            } else {
                if (!hero->buySkill(SpecialSkill::LoaiSpecialSkill::Ice)) return false;
                sparkleAt(btnSkill3, btnSkillHienTai);
                next = suggestionAfter(ShopGroup::Skill);
            }
            return true;
        default: return false;  // a tag with no item
    }
}

void ShopScene::afterPurchase(int next) {
    btnUpdate->setVisible(false);
    auto* puff = engine::Sprite::createWithSpriteFrameName("change1.png");
    puff->setPosition(ninja_shop->getPositionX(), ninja_shop->getPositionY() + 80);
    addChild(puff, 1);
    puff->runAction(engine::Sequence::create({playOnce(changeFrames, 0.2f), engine::RemoveSelf::create()}));
    updateNinjaAndItem();
    changeSelectedItem(next);
}

void ShopScene::refuse() {
    // No text explains a refusal. A blink still running is not started again, so quick
    // touches blink once while each plays the sound.
    if (lbShopMoney->getNumberOfRunningActions() == 0) lbShopMoney->runAction(engine::Blink::create(1.0f, 5));
    SoundManager::invalid();
}

void ShopScene::showUpdateEffect(const engine::Vec2& position) {
    auto* sparkle = engine::Sprite::createWithSpriteFrameName("effect_up1.png");
    sparkle->setPosition(position);
    shopBackground->addChild(sparkle);
    sparkle->runAction(engine::Sequence::create({playOnce(upgradeEffectFrames, 0.1f), engine::RemoveSelf::create()}));
}

void ShopScene::sugguestUpdate() {
    Ninja* hero = ninja_shop;
    if (hero->getMaxAmKhi() <= 4) changeSelectedItem(equippedWeapon() + 1);
    else if (hero->getMaxGiap() <= 2) changeSelectedItem(equippedArmour() + 6);
    else if (hero->getMaxSkill() <= 2) changeSelectedItem(equippedSkill() + 9);
    else changeSelectedItem(int(ShopItemIndex::CurrentWeapon));
}

void ShopScene::updateNinjaAndItem() {
    Ninja* hero = ninja_shop;
    // A highest owned or equipped kind outside its group (a damaged save) leaves the
    // pictures that depend on it as they are.
    const int maxWeapon = hero->getMaxAmKhi();
    if (maxWeapon >= 0 && maxWeapon <= 5) {
        for (int k = 1; k <= 5; ++k) {
            const ShopItem& item = *shopItem(ShopGroup::Weapon, k);
            showPicture(getBtnPhiTieu(k), shopIconPicture(item, shopIconState(maxWeapon, k)));
        }
        if (maxWeapon <= 4) showPicture(btnVuKhiHienTai, shopOwnedPicture(*shopItem(ShopGroup::Weapon, maxWeapon)));
    }
    // Weapon 0 keeps what the owned kind gave: it is equipped only while nothing was bought.
    const int weapon = int(hero->getLoaiAmKhi());
    if (weapon >= 1 && weapon <= 5) showPicture(btnVuKhiHienTai, shopOwnedPicture(*shopItem(ShopGroup::Weapon, weapon)));

    const int maxArmour = hero->getMaxGiap();
    if (maxArmour >= 0 && maxArmour <= 3)
        for (int k = 1; k <= 3; ++k)
            showPicture(getBtnGiap(k), shopIconPicture(*shopItem(ShopGroup::Armour, k), shopIconState(maxArmour, k)));
    if (const ShopItem* armour = shopItem(ShopGroup::Armour, int(hero->getLoaiGiap())))
        showPicture(btnGiapHienTai, shopOwnedPicture(*armour));

    const int maxSkill = hero->getMaxSkill();
    if (maxSkill >= 0 && maxSkill <= 3)
        for (int k = 1; k <= 3; ++k)
            showPicture(getBtnSkill(k), shopIconPicture(*shopItem(ShopGroup::Skill, k), shopIconState(maxSkill, k)));
    if (const ShopItem* skill = shopItem(ShopGroup::Skill, int(hero->getLoaiSkill())))
        showPicture(btnSkillHienTai, shopOwnedPicture(*skill));

    updateScoreLabel();
}

void ShopScene::updateScoreLabel() { lbShopMoney->setString(engine::formatString("%d", ninja_shop->getNinjaScore())); }
