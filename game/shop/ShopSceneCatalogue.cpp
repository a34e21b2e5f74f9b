// The preview of one item: its picture on the display-only preview button, its stat and
// price texts, its star row and skill badge, whether the buy button is offered, and the
// tag that tells the buy button what it acts on. Previewing an owned catalogue item equips
// it; the equipped views equip nothing, and only those of the last kinds set the tag.
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/SoundManager.h"
#include "game/shop/ShopCatalogue.h"
#include "game/shop/ShopScene.h"
#include "game/shop/ShopState.h"

using namespace shop;

namespace {

int ownedKind(ShopGroup group) {
    switch (group) {
        case ShopGroup::Weapon: return ninja_shop->getMaxAmKhi();
        case ShopGroup::Armour: return ninja_shop->getMaxGiap();
        case ShopGroup::Skill: return ninja_shop->getMaxSkill();
    }
    return 0;
}

int starsOf(ShopGroup group) {
    switch (group) {
        case ShopGroup::Weapon: return ninja_shop->getStarAmKhi();
        case ShopGroup::Armour: return ninja_shop->getStarGiap();
        case ShopGroup::Skill: return ninja_shop->getStarSkill();
    }
    return 0;
}

void equip(ShopGroup group, int kind) {
    switch (group) {
        case ShopGroup::Weapon: ninja_shop->selectAmKhi(AmKhi::LoaiAmKhi(kind)); break;
        case ShopGroup::Armour: ninja_shop->selectGiap(Ninja::LoaiGiap(kind)); break;
        case ShopGroup::Skill: ninja_shop->selectSkill(SpecialSkill::LoaiSpecialSkill(kind)); break;
    }
}

void showPicture(engine::Button* button, const std::string& picture) { button->loadPictures(picture, picture, ""); }

}  // namespace

void ShopScene::changeSelectedItem(int index) {
    spSkillNumber->setVisible(false);
    if (const ShopItem* item = shopItemAt(index)) previewCatalogueItem(*item);
    else previewEquipped(index);
    updateNinjaAndItem();
}

void ShopScene::previewCatalogueItem(const ShopItem& item) {
    const int owned = ownedKind(item.group);
    const int stars = starsOf(item.group);
    const ShopIconState state = shopIconState(owned, item.kind);
    btnUpdate->setVisible(state == ShopIconState::NextToBuy);
    if (state == ShopIconState::Owned) equip(item.group, item.kind);
    showPicture(btnSelectedItem, shopIconPicture(item, state));
    writeItemTexts(item, stars, owned);
    btnSelectedItem->setTag(item.index);

    const int last = lastKind(item.group);
    if (item.kind != last) {
        hideStar();
        if (item.group == ShopGroup::Skill) {
            spSkillNumber->setSpriteFrame(item.kind == 1 ? "so2.png" : "so3.png");
            spSkillNumber->setVisible(true);
        }
        return;
    }
    // An owned last kind is raised by stars, up to 15.
    if (owned == last && stars <= 14) btnUpdate->setVisible(true);
    showStar(int(item.group));
    if (item.group == ShopGroup::Skill) {
        spSkillNumber->setSpriteFrame("so4.png");
        spSkillNumber->setVisible(true);
    }
}

void ShopScene::previewEquipped(int index) {
    ShopGroup group;
    int kind;
    switch (ShopItemIndex(index)) {
        case ShopItemIndex::CurrentWeapon:
            SoundManager::fire();
            group = ShopGroup::Weapon;
            kind = int(ninja_shop->getLoaiAmKhi());
            break;
        case ShopItemIndex::CurrentArmour:
            group = ShopGroup::Armour;
            kind = int(ninja_shop->getLoaiGiap());
            break;
        case ShopItemIndex::CurrentSkill:
            group = ShopGroup::Skill;
            kind = int(ninja_shop->getLoaiSkill());
            break;
        default: return;  // previews nothing
    }
    btnUpdate->setVisible(false);
    const ShopItem* item = shopItem(group, kind);
    if (!item) return;

    const int stars = starsOf(group);
    showPicture(btnSelectedItem, shopOwnedPicture(*item));
    writeItemTexts(*item, stars, ownedKind(group));
    if (group == ShopGroup::Weapon) tryOutFire(kind);
    if (group == ShopGroup::Skill) {
        unsigned int (*sounds[])() = {&SoundManager::skill, &SoundManager::skill1, &SoundManager::skill3,
                                      &SoundManager::skill4};
        sounds[kind]();
        tryOutSkill(kind);
    }
    if (kind == lastKind(group)) {
        // The buy button then upgrades the equipped last kind.
        btnSelectedItem->setTag(item->index);
        showStar(int(group));
        if (stars <= 14) btnUpdate->setVisible(true);
    } else {
        hideStar();  // the tag stays as the last preview left it, and the buy button hides
    }
    if (group == ShopGroup::Skill) {
        const char* badges[] = {"so1.png", "so2.png", "so3.png", "so4.png"};
        spSkillNumber->setSpriteFrame(badges[kind]);
        spSkillNumber->setVisible(true);
    }
}

void ShopScene::writeItemTexts(const ShopItem& item, int stars, int owned) {
    lbItemStat->setString(shopStatText(language, item.group, shopItemStat(item, stars, owned)));
    lbItemPrice->setString(shopPriceText(language, shopItemPrice(item, stars, owned)));
}

void ShopScene::showStar(int group) {
    int n = 0;
    if (group >= 1 && group <= 3) n = starsOf(ShopGroup(group));
    for (int i = 1; i <= 5; ++i) {
        engine::Sprite* star = getSpStar(i);
        star->setSpriteFrame(shopStarPicture(n, i));
        star->setVisible(true);
    }
    lbItemStat->setPosition(235, 153);
    lbItemPrice->setPosition(235, 130);
}

void ShopScene::hideStar() {
    for (int i = 1; i <= 5; ++i) getSpStar(i)->setVisible(false);
    lbItemStat->setPosition(235, 165);
    lbItemPrice->setPosition(235, 140);
}
