// The end of a monster's attack: its run frames again and, for a boss, its projectiles in
// front of it, each with its sound.
#include <functional>

#include "engine/base/Geometry.h"
#include "game/gameplay/AmKhiMonster.h"
#include "game/gameplay/Monster.h"
#include "game/shell/SoundManager.h"

namespace {

constexpr float kPixelsPerMetre = 32.0f;

using Kind = AmKhiMonster::LoaiAmKhiMonster;
using Name = Monster::MonsterName;

// A new projectile of kind from m, placed at the point where(pw, ph) gives for the
// projectile's own size (which is still 0 x 0: it shows no frame before its first step),
// launched to the left with m's attack.
void fire(Monster* m, engine::Node* parent, Kind kind, const std::function<engine::Vec2(float, float)>& where) {
    AmKhiMonster* p = AmKhiMonster::createWithLoaiAmKhiMonster(kind, m->getWorld());
    if (!p) return;
    const engine::Size own = p->getContentSize();
    const engine::Vec2 at = where(own.width, own.height);
    p->setPosition(at);
    if (b2Body* body = p->getBody()) {
        body->SetBullet(true);
        body->SetTransform(b2Vec2(at.x / kPixelsPerMetre, at.y / kPixelsPerMetre), 0);
    }
    p->setAttackIndex(m->getAttackIndex());
    parent->addChild(p, 10);
    p->playAction(AmKhiMonster::AmKhiMonsterAction::Xoay);
}

}  // namespace

void Monster::finishAttackAction(engine::Node* node) {
    auto* m = dynamic_cast<Monster*>(node);
    if (!m) return;
    // The state stays Attack: only the boss controller starts further attacks.
    m->playRunAnimation();

    engine::Node* parent = m->getParent();
    // A projectile that no layer holds would be freed with its body still in the world.
    if (!parent) return;
    const float x = m->getPositionX(), y = m->getPositionY();
    // The size of the frame shown now, normally the last attack frame: the run frames have
    // not stepped yet.
    const float w = m->getContentSize().width, h = m->getContentSize().height;

    switch (m->getMonsterName()) {
        case Name::BossOng:
            fire(m, parent, Kind::BossOngSkill, [&](float, float) { return engine::Vec2(x - w / 2, y - 3 * h / 16); });
            SoundManager::fire();
            break;
        case Name::BossNhen:
            fire(m, parent, Kind::SkillBossNhen,
                 [&](float pw, float ph) { return engine::Vec2(x + w / 8 - pw / 2, y - h / 4 - ph / 2); });
            SoundManager::fire();
            break;
        case Name::BossCuop:
            fire(m, parent, Kind::Riu, [&](float, float) { return engine::Vec2(x - w / 2, y); });
            SoundManager::bossnemriu();
            break;
        case Name::BossTuong:
            fire(m, parent, Kind::Ten, [&](float, float) { return engine::Vec2(x - w / 4, y + 10); });
            SoundManager::bosstuongquanattack();
            break;
        case Name::Dragon:
            SoundManager::dragonattack();
            fire(m, parent, Kind::Fire, [&](float, float) { return engine::Vec2(x - w / 2, y - 10); });
            SoundManager::bossrongattack();
            break;
        case Name::BossCao:
            fire(m, parent, Kind::QuaCauLua, [&](float, float) { return engine::Vec2(x - w / 2, y); });
            SoundManager::skill3();
            break;
        case Name::BossDragon:
            // An axe from above and a flame from below.
            fire(m, parent, Kind::RiuBossDragon, [&](float, float) { return engine::Vec2(x - w / 4, y + 40); });
            SoundManager::nemriu1();
            fire(m, parent, Kind::Fire, [&](float, float) { return engine::Vec2(x - w / 2 + 10, y - 20); });
            SoundManager::dragonattack();
            break;
        default: break;  // ordinary monsters fire nothing
    }
}
