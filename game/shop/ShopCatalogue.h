// The shop's item vocabulary and catalogue: what a preview index names, the state of an
// item from the highest kind owned in its group, its pictures, the stat and price it shows,
// the texts in three languages and the star row's pictures. Plain data and rules; the
// preview that uses them is ShopScene::changeSelectedItem.
//
// The values are the shop's own constants. For kinds 1 and up they equal the hero's prices
// and strengths; the prices of the free kinds 0 are only ever shown.
#pragma once
#include <string>

/// What the preview shows: the three equipped views, or catalogue items 1..11 (weapons
/// 1..5, armours 6..8, skills 9..11). The preview button's tag holds it; -1 is also the
/// engine's untagged value, which the shop relies on for a fresh preview button.
enum class ShopItemIndex : int { CurrentSkill = -3, CurrentArmour = -2, CurrentWeapon = -1 };

/// The state of a catalogue item, from the group's highest owned kind.
enum class ShopIconState : int { NextToBuy = 0, NotYetBuyable = 1, Owned = 2 };

/// The three item groups; the values are also the star-row groups of ShopScene::showStar.
enum class ShopGroup : int { Weapon = 1, Armour = 2, Skill = 3 };

struct ShopItem {
    ShopGroup group;
    int kind;
    int index;             ///< catalogue index 1..11; 0 for a free kind (only an equipped view shows it)
    const char* baseName;  ///< picture base: "fitieu3", "aogiap2", "Skill4"
    int stat;              ///< attack, or health for armours, without stars
    int price;             ///< the buying price
    int statPerStar;       ///< last kinds only, else 0
    int starPrice;         ///< last kinds only, else 0
};

/// The row of a group's kind, or null outside the group.
const ShopItem* shopItem(ShopGroup group, int kind);
/// The row of catalogue index 1..11, or null.
const ShopItem* shopItemAt(int index);
/// The last kind of a group: 5 for weapons, 3 for armours and skills.
int lastKind(ShopGroup group);

/// The state of kind k when the group's highest owned kind is m, tested in this order:
/// NextToBuy (m = k - 1), NotYetBuyable (m < k - 1), Owned.
ShopIconState shopIconState(int owned, int kind);
/// base + "khoa" / "an" / "" ("hien" for skills) + ".png".
std::string shopIconPicture(const ShopItem& item, ShopIconState state);
/// The owned picture of an item ("fitieu0.png", "Skill1hien.png").
std::string shopOwnedPicture(const ShopItem& item);

/// The stat shown: for a last kind with no star and not yet owned the base, otherwise the
/// base plus the stars' worth (the per-star value is 0 for the other kinds).
int shopItemStat(const ShopItem& item, int stars, int owned);
/// The price shown: for a last kind with no star and not yet owned the buying price,
/// otherwise the star price; the buying price for every other kind.
int shopItemPrice(const ShopItem& item, int stars, int owned);

/// "Attack: %d" (weapons and skills) or "Heath: %d" (armours) in the shop's language:
/// 0 English, 2 Japanese, any other value Vietnamese.
std::string shopStatText(int language, ShopGroup group, int value);
/// "Gold: %d" in the shop's language (same fallback).
std::string shopPriceText(int language, int value);

/// The picture of star slot 1..5 for a group's stars: a colour per block of five
/// (1..5 yellow, 6..10 red, 11..15 purple), the other slots empty; any other count: empty.
std::string shopStarPicture(int stars, int slot);
