// The saved profile: gold and rank score with their tamper digests, the owned, equipped
// and upgraded item of each group, and the level reached.
//
// Gold and rank score are each stored with a random nonce and the md5 of the decimal
// text of nonce + value (the sum, not the two texts joined as the save functions do):
// a value whose digest does not match reads as 50. The value, nonce and digest of one
// change are written in the same frame, and the store commits a frame's writes in one
// transaction, so a kill leaves either the old triple or the new one.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/base/Random.h"
#include "engine/services/KeyValueStore.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/MD5.h"
#include "game/shell/SoundManager.h"

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

struct Sealed {
    const char* value;
    int fallback;  // the value's default when never written
    const char* nonce;
    const char* digest;
};

const Sealed kGold{"NINJA_MONEY", 50, "lasdjfsjd", "wofiwjeflks"};
const Sealed kRankScore{"NinjaScore", 0, "awkjeawnc", "qowiuerknkacns"};
constexpr int kTampered = 50;
constexpr int kMaxStars = 15;
constexpr int kHighestLevel = 7;

// Summed in 64 bits so that no value overflows; wherever the int sum did not overflow
// the text is the same, so digests already stored keep matching.
std::string sealOf(int nonce, int value) { return md5(std::to_string(int64_t(nonce) + int64_t(value))); }

// A sealed value below 0 (never written so, but a damaged save may hold one) reads as 0:
// gold and rank score are never negative, and every later sum starts from there.
int readSealed(const Sealed& s) {
    const int nonce = store().getIntegerForKey(s.nonce, 0);
    const int value = store().getIntegerForKey(s.value, s.fallback);
    if (sealOf(nonce, value) != store().getStringForKey(s.digest, "")) return kTampered;
    return std::max(value, 0);
}

void writeSealed(const Sealed& s, int value) {
    const int nonce = engine::randomInt(0, 1000000);
    store().setIntegerForKey(s.nonce, nonce);
    store().setStringForKey(s.digest, sealOf(nonce, value));
    store().setIntegerForKey(s.value, value);
}

// current + delta, saturated at the largest int; negative results are the caller's to refuse.
int64_t addSaturating(int current, int delta) {
    return std::min<int64_t>(int64_t(current) + int64_t(delta), INT_MAX);
}

int clampStars(int n) { return std::clamp(n, 0, kMaxStars); }

// Prices by kind; 0 marks a kind that is never sold.
const int kWeaponPrices[] = {0, 50, 100, 300, 600, 1000};
const int kArmourPrices[] = {10, 200, 500, 1000};
const int kSkillPrices[] = {0, 500, 1500, 3000};

// The owned kind of a group as stored, within 0..last: a damaged save's kind above the
// last counts as the last (nothing owned is lost), one below 0 as 0.
int ownedKind(const char* ownedKey, int last) { return std::clamp(store().getIntegerForKey(ownedKey, 0), 0, last); }

// The owned kind caps the choice; a kind outside the group (only a damaged save gives
// one) is taken as 0, since it has no skin, picture or maximum health.
int chosenKind(int kind, const char* ownedKey, int last) {
    if (kind < 0 || kind > last) return 0;
    return std::min(kind, ownedKind(ownedKey, last));
}

}  // namespace

int Ninja::getRealGold() { return readSealed(kGold); }

bool Ninja::updateMoney(int delta) {
    const int64_t next = addSaturating(getRealGold(), delta);
    if (next < 0) return false;
    setNinjaScore(int(next));
    writeSealed(kGold, int(next));
    // The rank score is every gold gained, never lowered by spending.
    if (delta > 0) setRankScore(delta);
    return true;
}

int Ninja::getRealRankScore() { return readSealed(kRankScore); }

void Ninja::setRankScore(int delta) {
    const int64_t next = addSaturating(getRealRankScore(), delta);
    if (next < 0) return;
    writeSealed(kRankScore, int(next));
}

bool Ninja::buyAmKhi(AmKhi::LoaiAmKhi kind) {
    const int k = int(kind);
    if (int(getLoaiAmKhi()) >= k) return false;
    if (getMaxAmKhi() >= k) return false;  // a purchase never lowers what is owned
    if (k < 1 || k > 5) return false;
    if (!updateMoney(-kWeaponPrices[k])) return false;
    setLoaiAmKhi(kind);
    store().setIntegerForKey("NINJA_AMKHI", k);
    selectAmKhi(kind);
    setMaxAmKhi(k);
    return true;
}

bool Ninja::buyGiap(LoaiGiap kind) {
    const int k = int(kind);
    if (k < 0 || k > 3) return false;
    if (getMaxGiap() >= k) return false;  // a purchase never lowers what is owned
    if (!updateMoney(-kArmourPrices[k])) return false;
    setLoaiGiap(kind);
    store().setIntegerForKey("NINJA_GIAP", k);
    selectGiap(kind);
    setMaxGiap(k);
    PlayAction(NinjaState::Run);  // shows the new skin
    return true;
}

bool Ninja::buySkill(SpecialSkill::LoaiSpecialSkill kind) {
    const int k = int(kind);
    if (int(getLoaiSkill()) >= k) return false;
    if (getMaxSkill() >= k) return false;  // a purchase never lowers what is owned
    if (k < 1 || k > 3) return false;
    if (!updateMoney(-kSkillPrices[k])) return false;
    setLoaiSkill(kind);
    store().setIntegerForKey("NINJA_SKILL", k);
    selectSkill(kind);
    setMaxSkill(k);
    return true;
}

void Ninja::selectAmKhi(AmKhi::LoaiAmKhi kind) {
    const int chosen = chosenKind(int(kind), "NINJA_AMKHI", 5);
    store().setIntegerForKey("NINJA_AMKHI_SELECTED", chosen);
    setLoaiAmKhi(AmKhi::LoaiAmKhi(chosen));
}

void Ninja::selectGiap(LoaiGiap kind) {
    const int chosen = chosenKind(int(kind), "NINJA_GIAP", 3);
    store().setIntegerForKey("NINJA_GIAP_SELECTED", chosen);
    setLoaiGiap(LoaiGiap(chosen));
    PlayAction(NinjaState::Run);  // redraws the hero in the chosen skin
}

void Ninja::selectSkill(SpecialSkill::LoaiSpecialSkill kind) {
    const int chosen = chosenKind(int(kind), "NINJA_SKILL", 3);
    store().setIntegerForKey("NINJA_SKILL_SELECTED", chosen);
    setLoaiSkill(SpecialSkill::LoaiSpecialSkill(chosen));
}

int Ninja::getMaxAmKhi() { return ownedKind("NINJA_AMKHI", 5); }
int Ninja::getMaxGiap() { return ownedKind("NINJA_GIAP", 3); }
int Ninja::getMaxSkill() { return ownedKind("NINJA_SKILL", 3); }
void Ninja::setMaxAmKhi(int kind) { store().setIntegerForKey("NINJA_AMKHI", kind); }
void Ninja::setMaxGiap(int kind) { store().setIntegerForKey("NINJA_GIAP", kind); }
void Ninja::setMaxSkill(int kind) { store().setIntegerForKey("NINJA_SKILL", kind); }

int Ninja::getStarAmKhi() { return clampStars(store().getIntegerForKey("NINJA_AMKHI_STAR", 0)); }
int Ninja::getStarGiap() { return clampStars(store().getIntegerForKey("NINJA_GIAP_STAR", 0)); }
int Ninja::getStarSkill() { return clampStars(store().getIntegerForKey("NINJA_SKILL_STAR", 0)); }
void Ninja::setStarAmKhi(int n) { store().setIntegerForKey("NINJA_AMKHI_STAR", clampStars(n)); }
void Ninja::setStarGiap(int n) { store().setIntegerForKey("NINJA_GIAP_STAR", clampStars(n)); }
void Ninja::setStarSkill(int n) { store().setIntegerForKey("NINJA_SKILL_STAR", clampStars(n)); }

// A star at 15 stars is refused before anything is charged.
bool Ninja::updateStarAmKhi() {
    if (getStarAmKhi() >= kMaxStars) return false;
    if (!updateMoney(-500)) return false;
    setStarAmKhi(getStarAmKhi() + 1);
    SoundManager::updatestar();
    return true;
}

bool Ninja::updateStarGiap() {
    if (getStarGiap() >= kMaxStars) return false;
    if (!updateMoney(-500)) return false;
    setStarGiap(getStarGiap() + 1);
    SoundManager::updatestar();
    return true;
}

bool Ninja::updateStarSkill() {
    if (getStarSkill() >= kMaxStars) return false;
    if (!updateMoney(-1000)) return false;
    SoundManager::updatestar();
    setStarSkill(getStarSkill() + 1);
    return true;
}

void Ninja::setLevel(int level) { store().setIntegerForKey("NINJA_LEVEL", level); }

int Ninja::getLevel() {
    if (cachedLevel < 1 || cachedLevel > kHighestLevel) cachedLevel = storedLevel();
    return cachedLevel;
}

int Ninja::storedLevel() {
    // Only levels 1..7 are ever written; a damaged save's other value counts as the
    // nearest, so that the level differences built from it stay small.
    return std::clamp(store().getIntegerForKey("NINJA_LEVEL", 1), 1, kHighestLevel);
}

float Ninja::getHeathIndexByArmor(LoaiGiap kind) {
    switch (kind) {
        case LoaiGiap::Giap0: return 200;
        case LoaiGiap::Giap1: return 300;
        case LoaiGiap::Giap2: return 400;
        case LoaiGiap::Giap3: return float(500 + 20 * getStarGiap());
        default: return 0;
    }
}

float Ninja::getAttackIndexByAmKhi(AmKhi::LoaiAmKhi kind) {
    const int k = int(kind);
    const float attacks[] = {10, 15, 20, 25, 30, 35};
    return k >= 0 && k < 6 ? attacks[k] : 0;
}

void Ninja::resetItemAndSkill() {
    for (const char* key : {"NINJA_AMKHI", "NINJA_AMKHI_SELECTED", "NINJA_GIAP", "NINJA_GIAP_SELECTED", "NINJA_MAP",
                            "NINJA_SKILL", "NINJA_SKILL_SELECTED", "NINJA_SKILL_STAR", "NINJA_GIAP_STAR",
                            "NINJA_AMKHI_STAR"})
        store().setIntegerForKey(key, 0);
}
