/*
 * Answers the shop's questions about an item from a fixed table and the player's highest owned
 * kind and star count. Nothing here keeps state: callers find a row with shopItem or shopItemAt,
 * then pass it with those counts to the functions for icon, stat and price. Stat and price both
 * rely on showsBuyingTerms, so they switch from buying to star terms together.
 */
#include "game/shop/ShopCatalogue.h"

#include "engine/base/Log.h"

namespace {

// The skill pictures run backwards: skill kind 1 is "Skill4", kind 3 is "Skill2".
const ShopItem kItems[] = {
    {ShopGroup::Weapon, 0, 0, "fitieu0", 10, 50, 0, 0},
    {ShopGroup::Weapon, 1, 1, "fitieu1", 15, 50, 0, 0},
    {ShopGroup::Weapon, 2, 2, "fitieu2", 20, 100, 0, 0},
    {ShopGroup::Weapon, 3, 3, "fitieu3", 25, 300, 0, 0},
    {ShopGroup::Weapon, 4, 4, "fitieu4", 30, 600, 0, 0},
    {ShopGroup::Weapon, 5, 5, "fitieu5", 35, 1000, 3, 500},
    {ShopGroup::Armour, 0, 0, "aogiap0", 200, 10, 0, 0},
    {ShopGroup::Armour, 1, 6, "aogiap1", 300, 200, 0, 0},
    {ShopGroup::Armour, 2, 7, "aogiap2", 400, 500, 0, 0},
    {ShopGroup::Armour, 3, 8, "aogiap3", 500, 1000, 20, 500},
    {ShopGroup::Skill, 0, 0, "Skill1", 50, 10, 0, 0},
    {ShopGroup::Skill, 1, 9, "Skill4", 60, 500, 0, 0},
    {ShopGroup::Skill, 2, 10, "Skill3", 70, 1500, 0, 0},
    {ShopGroup::Skill, 3, 11, "Skill2", 80, 3000, 10, 1000},
};

// A last kind shows its buying terms only until it is owned or has a star.
bool showsBuyingTerms(const ShopItem& item, int stars, int owned) {
    // Other kinds always pass, which keeps their zero starPrice from being shown as a price.
    return item.kind != lastKind(item.group) || (stars == 0 && owned < item.kind);
}

}  // namespace

const ShopItem* shopItem(ShopGroup group, int kind) {
    for (const ShopItem& item : kItems)
        if (item.group == group && item.kind == kind) return &item;
    return nullptr;
}

const ShopItem* shopItemAt(int index) {
    // The free kinds share index 0, so without this test index 0 would return the first weapon. It
    // also turns away the negative equipped views.
    if (index < 1) return nullptr;
    for (const ShopItem& item : kItems)
        if (item.index == index) return &item;
    return nullptr;
}

int lastKind(ShopGroup group) { return group == ShopGroup::Weapon ? 5 : 3; }

// With kind 2 owned, kind 3 is next to buy, kind 4 is not yet buyable, and kinds 2 and below are
// owned.
ShopIconState shopIconState(int owned, int kind) {
    if (owned == kind - 1) return ShopIconState::NextToBuy;
    if (owned < kind - 1) return ShopIconState::NotYetBuyable;
    return ShopIconState::Owned;
}

std::string shopIconPicture(const ShopItem& item, ShopIconState state) {
    switch (state) {
        case ShopIconState::NextToBuy: return std::string(item.baseName) + "khoa.png";
        case ShopIconState::NotYetBuyable: return std::string(item.baseName) + "an.png";
        case ShopIconState::Owned: break;
    }
    return shopOwnedPicture(item);
}

std::string shopOwnedPicture(const ShopItem& item) {
    return std::string(item.baseName) + (item.group == ShopGroup::Skill ? "hien.png" : ".png");
}

// Weapon 5 with two stars shows 35 + 3 * 2 = 41.
int shopItemStat(const ShopItem& item, int stars, int owned) {
    return showsBuyingTerms(item, stars, owned) ? item.stat : item.stat + item.statPerStar * stars;
}

// Weapon 5 costs 1000 while kind 4 is the highest owned and it has no star; once bought, it shows
// 500.
int shopItemPrice(const ShopItem& item, int stars, int owned) {
    return showsBuyingTerms(item, stars, owned) ? item.price : item.starPrice;
}

std::string shopStatText(int language, ShopGroup group, int value) {
    const bool health = group == ShopGroup::Armour;
    // The misspelt "Heath" is the game's own text.
    if (language == 0) return engine::formatString(health ? "Heath: %d" : "Attack: %d", value);
    if (language == 2) return engine::formatString(health ? "ヒース: %d" : "攻撃: %d", value);
    return engine::formatString(health ? "Máu: %d" : "Công: %d", value);
}

std::string shopPriceText(int language, int value) {
    if (language == 0) return engine::formatString("Gold: %d", value);
    if (language == 2) return engine::formatString("ゴールド: %d", value);
    return engine::formatString("Vàng: %d", value);
}

std::string shopStarPicture(int stars, int slot) {
    // Keeps block within 0..2, the range of the colour array.
    if (stars < 1 || stars > 15) return "Sao_.png";
    const char* colours[] = {"Sao.png", "Sao_do.png", "Sao_tim.png"};
    // Seven stars give block (7 - 1) / 5 = 1 and 7 - 5 = 2 filled slots, so slots 1 and 2 are
    // Sao_do.png and the rest empty. Subtracting 1 first keeps five stars in block 0 with all
    // slots filled.
    const int block = (stars - 1) / 5;
    return slot <= stars - 5 * block ? colours[block] : "Sao_.png";
}
