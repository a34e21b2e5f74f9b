// What a physics body is, told by the tag of the node its user data points to. The
// contact rules dispatch on these values; a body without a node counts as untagged (-1).
#pragma once

namespace BodyTag {
// A plain enumeration in a namespace, so that the values serve as node tags and as
// switch labels without casts: node->setTag(BodyTag::Ground).
enum Value : int {
    Hero = 1,
    Monster = 2,
    HeroWeapon = 3,
    Ground = 4,
    Gold = 5,
    MonsterWeapon = 6,
    HudButton = 7,  // no body: the HUD and pause-panel buttons that pausing leaves running
    Skill = 8,
    EndMarker = 9,
    Mana = 10,
    Health = 11,
};
}  // namespace BodyTag
