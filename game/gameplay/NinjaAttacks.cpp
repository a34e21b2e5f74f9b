// The hero's two attack states as PlayAction starts them: the special-skill strike
// (NinjaState::Attack, after every action was stopped) and the throw (NinjaState::Throw,
// over the running loop). Both are still to be written; until then they start nothing,
// so the state machine, the cooldown and the loops around them already behave as they
// will. The throw reads and resets time_to_fire (Ninja.h); the weapon and the skill it
// makes are AmKhi::createWithLoaiAmKhi and SpecialSkill::createWithLoaiSkill, with the
// stars of getStarAmKhi and getStarSkill.
#include "game/gameplay/Ninja.h"

void Ninja::AttackAnimation1() {}

void Ninja::AttackAnimation2() {}
