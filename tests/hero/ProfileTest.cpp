// The saved profile: the tamper digests of gold and rank score, prices, stars, owned and
// equipped kinds, level.
#include <gtest/gtest.h>

#include <climits>
#include <tuple>

#include "HeroFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Random.h"
#include "engine/services/KeyValueStore.h"
#include "game/gameplay/Ninja.h"
#include "game/shell/MD5.h"

using engine::KeyValueStore;
using Giap = Ninja::LoaiGiap;
using Kind = AmKhi::LoaiAmKhi;
using Skill = SpecialSkill::LoaiSpecialSkill;

namespace {

KeyValueStore& kv() { return KeyValueStore::instance(); }

// The six keys of the two sealed values, as stored text.
std::vector<std::pair<std::string, std::string>> sealedKeys() {
    std::vector<std::pair<std::string, std::string>> out;
    // Copies whichever of the six are present, in the order the store lists its entries. Comparing
    // two such lists therefore notices a changed text as well as a key that appeared or vanished.
    for (const auto& [k, v] : kv().entries())
        for (const char* key : {"NINJA_MONEY", "lasdjfsjd", "wofiwjeflks", "NinjaScore", "awkjeawnc", "qowiuerknkacns"})
            if (k == key) out.emplace_back(k, v);
    return out;
}

class ProfileTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        // Replaces the random source, so each nonce is known beforehand and a digest can be
        // written as a literal. The lambda reads the field when it is called, so a test may change
        // the nonce halfway through. It also records the bounds it was asked for.
        engine::setRandomIntSource([this](int lo, int hi) {
            lastRange = {lo, hi};
            return nonce;
        });
        // No world is passed: these tests work on the stored profile, not on physics.
        hero = Ninja::createWithWorld(nullptr);
    }

    // Gold as if earned: a fresh profile reads 50, so this adds gold - 50.
    void giveGold(int gold) {
        // The difference goes through updateMoney, so a higher target also raises the rank score,
        // while a lower one is a payment and leaves it alone. A failed ASSERT here ends only this
        // helper, not the test that called it.
        ASSERT_TRUE(hero->updateMoney(gold - hero->getRealGold()));
        ASSERT_EQ(hero->getRealGold(), gold);
    }

    // The default is chosen to suit the first digest test, where 120 plus 80 gold gives 200.
    int nonce = 120;
    std::pair<int, int> lastRange;
    engine::RefPtr<Ninja> hero;
};

}  // namespace

TEST_F(ProfileTest, DigestIsTheMd5OfTheSumOfNonceAndValue) {
    // Nothing has been written yet, so 50 is the fallback reading. The same 50 returns below
    // whenever a stored value does not match its digest.
    EXPECT_EQ(hero->getRealGold(), 50);
    EXPECT_EQ(hero->getRealRankScore(), 50);

    // Earning 30 raises both values from 50 to 80. Rank score counts from the same starting 50,
    // not from zero.
    ASSERT_TRUE(hero->updateMoney(30));
    // The bounds asked for the nonce. They matter for the sum: a nonce can add up to 1000000 to
    // the value, which is what the overflow case further down relies on.
    EXPECT_EQ(lastRange, std::make_pair(0, 1000000));
    // 120 + 80 = 200, and md5("200") worked out by hand.
    EXPECT_EQ(stored("NINJA_MONEY"), "80");
    // The nonce is stored in plain text beside the value, because the reader needs both to compute
    // the digest again.
    EXPECT_EQ(stored("lasdjfsjd"), "120");
    EXPECT_EQ(stored("wofiwjeflks"), "3644a684f98ea8fe223c713b77189a77");
    // The rank score is sealed under its own three keys. Its digest equals the gold's here only
    // because both values are 80 and both nonces are 120.
    EXPECT_EQ(stored("NinjaScore"), "80");
    EXPECT_EQ(stored("awkjeawnc"), "120");
    EXPECT_EQ(stored("qowiuerknkacns"), "3644a684f98ea8fe223c713b77189a77");
    EXPECT_EQ(hero->getRealGold(), 80);
    EXPECT_EQ(hero->getRealRankScore(), 80);
    EXPECT_EQ(hero->getNinjaScore(), 80);
}

TEST_F(ProfileTest, AStoreWrittenByHandReadsOnlyWhenValueNonceAndDigestBelongTogether) {
    // A sealed value is three keys and the getter that checks them. The member pointer lets the
    // same cases run against gold and rank score alike.
    struct Triple {
        const char *value, *nonce, *digest;
        int (Ninja::*read)();
    };
    const Triple triples[] = {{"NINJA_MONEY", "lasdjfsjd", "wofiwjeflks", &Ninja::getRealGold},
                              {"NinjaScore", "awkjeawnc", "qowiuerknkacns", &Ninja::getRealRankScore}};
    struct Case {
        const char* what;
        int value, nonce;
        std::string digest;
        int reads;
    };
    // 123 + 77 = 200, so the digest from the first test fits. Raising either number by one gives
    // 201 and breaks the match, and every mismatch reads as the fallback 50. The capitals row
    // shows that the comparison is case-sensitive; the "12377" row shows that the sum is digested,
    // not the two numbers written one after the other.
    const Case cases[] = {
        {"sealed", 123, 77, "3644a684f98ea8fe223c713b77189a77", 123},
        {"value changed", 124, 77, "3644a684f98ea8fe223c713b77189a77", 50},
        {"nonce changed", 123, 78, "3644a684f98ea8fe223c713b77189a77", 50},
        {"digest changed", 123, 77, "3644a684f98ea8fe223c713b77189a78", 50},
        {"digest in capitals", 123, 77, "3644A684F98EA8FE223C713B77189A77", 50},
        {"value-then-nonce text of the save functions", 123, 77, md5("12377"), 50},
        // The largest gold with the largest nonce: the sum passes the int range.
        {"sum beyond int", INT_MAX, 1000000, "6dbc50b40dffc63f36cf825890028779", INT_MAX},
    };
    for (const Triple& t : triples)
        for (const Case& c : cases) {
            kv().setIntegerForKey(t.value, c.value);
            kv().setIntegerForKey(t.nonce, c.nonce);
            kv().setStringForKey(t.digest, c.digest);
            // One hero serves all the rows, so the getters must go back to the store on each call.
            // A value remembered from an earlier row would fail the next one.
            EXPECT_EQ(((*hero).*(t.read))(), c.reads) << t.value << ": " << c.what;
        }
    // Checks the literal in the last row: 2147483647 + 1000000 = 2148483647, a sum that must be
    // formed in a type wider than a 32-bit int.
    EXPECT_EQ(md5("2148483647"), "6dbc50b40dffc63f36cf825890028779");
}

TEST_F(ProfileTest, APaymentBeyondTheGoldIsRefusedAndWritesNothing) {
    giveGold(80);
    const auto before = sealedKeys();
    // With 80 in hand, 81 is the smallest payment that must be refused. Both a clear excess and
    // that boundary are tried.
    EXPECT_FALSE(hero->updateMoney(-100));
    EXPECT_FALSE(hero->updateMoney(-81));
    // All six texts are compared, nonces and digests included, not just the amounts.
    EXPECT_EQ(sealedKeys(), before);
    EXPECT_EQ(hero->getNinjaScore(), 80);

    EXPECT_TRUE(hero->updateMoney(-80));  // exactly all of it
    EXPECT_EQ(hero->getRealGold(), 0);
}

TEST_F(ProfileTest, SpendingNeverLowersTheRankScoreAndZeroReseals) {
    giveGold(500);
    EXPECT_EQ(hero->getRealRankScore(), 500);
    // Gold goes from 500 to 300 and the rank score stays at 500. The 25 earned next is added to
    // each from where it stands, giving 325 and 525, so the two drift apart once something has
    // been spent.
    ASSERT_TRUE(hero->updateMoney(-200));
    EXPECT_EQ(hero->getRealGold(), 300);
    EXPECT_EQ(hero->getRealRankScore(), 500);
    ASSERT_TRUE(hero->updateMoney(25));
    EXPECT_EQ(hero->getRealGold(), 325);
    EXPECT_EQ(hero->getRealRankScore(), 525);

    // A new nonce makes a fresh seal visible even though the amount stays the same.
    nonce = 999;
    const std::string rankDigest = stored("qowiuerknkacns");
    // Adding zero still rewrites the gold's nonce and digest: 999 + 325 = 1324. The rank score is
    // not sealed again, so its digest remains that of 120 + 525 = 645.
    ASSERT_TRUE(hero->updateMoney(0));
    EXPECT_EQ(stored("lasdjfsjd"), "999");
    EXPECT_EQ(stored("wofiwjeflks"), md5("1324"));
    EXPECT_EQ(hero->getRealGold(), 325);
    EXPECT_EQ(stored("qowiuerknkacns"), rankDigest);
}

TEST_F(ProfileTest, GoldAndRankScoreSaturateAtTheLargestInt) {
    // The largest nonce goes with the largest values, so reading them back also depends on a
    // digest sum that exceeds the int range.
    nonce = 1000000;
    giveGold(INT_MAX - 5);
    // Only 5 is left below INT_MAX, so adding 100 must stop at the limit. A plain int addition
    // would overflow, which is undefined behaviour.
    ASSERT_TRUE(hero->updateMoney(100));
    EXPECT_EQ(hero->getRealGold(), INT_MAX);
    EXPECT_EQ(hero->getRealRankScore(), INT_MAX);
    EXPECT_EQ(hero->getNinjaScore(), INT_MAX);
    // Paying INT_MAX is the largest payment that can succeed. It takes exactly all the gold and
    // leaves 0.
    EXPECT_TRUE(hero->updateMoney(-INT_MAX));
    EXPECT_EQ(hero->getRealGold(), 0);
}

TEST_F(ProfileTest, PricesAtTheirBoundaries) {
    // One row per kind for sale. The function pointer hides which of the three purchase methods is
    // called, and the two keys say where the owned and the equipped kind are stored.
    struct Case {
        const char* group;
        int kind, price;
        bool (*buy)(Ninja&, int);
        const char *owned, *selected;
    };
    // Lambdas without captures convert to plain function pointers, which gives the three methods
    // with their different enum types one signature.
    auto weapon = [](Ninja& n, int k) { return n.buyAmKhi(Kind(k)); };
    auto armour = [](Ninja& n, int k) { return n.buyGiap(Giap(k)); };
    auto skill = [](Ninja& n, int k) { return n.buySkill(Skill(k)); };
    const Case cases[] = {
        {"weapon", 1, 50, weapon, "NINJA_AMKHI", "NINJA_AMKHI_SELECTED"},
        {"weapon", 2, 100, weapon, "NINJA_AMKHI", "NINJA_AMKHI_SELECTED"},
        {"weapon", 3, 300, weapon, "NINJA_AMKHI", "NINJA_AMKHI_SELECTED"},
        {"weapon", 4, 600, weapon, "NINJA_AMKHI", "NINJA_AMKHI_SELECTED"},
        {"weapon", 5, 1000, weapon, "NINJA_AMKHI", "NINJA_AMKHI_SELECTED"},
        {"armour", 1, 200, armour, "NINJA_GIAP", "NINJA_GIAP_SELECTED"},
        {"armour", 2, 500, armour, "NINJA_GIAP", "NINJA_GIAP_SELECTED"},
        {"armour", 3, 1000, armour, "NINJA_GIAP", "NINJA_GIAP_SELECTED"},
        {"skill", 1, 500, skill, "NINJA_SKILL", "NINJA_SKILL_SELECTED"},
        {"skill", 2, 1500, skill, "NINJA_SKILL", "NINJA_SKILL_SELECTED"},
        {"skill", 3, 3000, skill, "NINJA_SKILL", "NINJA_SKILL_SELECTED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.kind));
        // Owning the kind just below makes the wanted one an upgrade, so only the price can decide
        // the outcome.
        kv().setIntegerForKey(c.owned, c.kind - 1);
        kv().setIntegerForKey(c.selected, c.kind - 1);
        // A new hero takes the kind in use from the store. The gold survives the exchange, because
        // it lives in the store and not in the object.
        hero = Ninja::createWithWorld(nullptr);  // in use: the kind before
        // In the first row this is a payment of 1, from 50 down to 49. Later rows start from the 0
        // left by the previous purchase.
        giveGold(c.price - 1);
        EXPECT_FALSE(c.buy(*hero, c.kind)) << "one short";
        EXPECT_EQ(hero->getRealGold(), c.price - 1);
        EXPECT_EQ(kv().getIntegerForKey(c.owned), c.kind - 1);

        giveGold(c.price);
        EXPECT_TRUE(c.buy(*hero, c.kind)) << "exactly enough";
        EXPECT_EQ(hero->getRealGold(), 0);
        // A successful purchase writes both keys, so the new kind is owned and equipped in one go.
        EXPECT_EQ(kv().getIntegerForKey(c.owned), c.kind);
        EXPECT_EQ(kv().getIntegerForKey(c.selected), c.kind);
    }
    // The last row bought skill 3, so the hero object itself must have changed as well as the
    // store.
    EXPECT_EQ(int(hero->getLoaiSkill()), 3);
}

TEST_F(ProfileTest, APurchaseNeverLowersWhatIsOwnedNorChargesForIt) {
    // 5000 covers the dearest price, 3000, so no refusal below can be put down to lack of gold.
    giveGold(5000);
    struct Case {
        const char* what;
        int owned, inUse, kind;
        bool (*buy)(Ninja&, int);
        const char *ownedKey, *selectedKey;
    };
    auto weapon = [](Ninja& n, int k) { return n.buyAmKhi(Kind(k)); };
    auto armour = [](Ninja& n, int k) { return n.buyGiap(Giap(k)); };
    auto skill = [](Ninja& n, int k) { return n.buySkill(Skill(k)); };
    // The refusals are of three sorts: kind 0, which is not for sale, a kind at or below the owned
    // one, and a number outside the group. In rows such as owned 4, in use 1, asked 2, all three
    // numbers differ, so a wrong write to either key would show.
    const Case cases[] = {
        {"weapon 0, never sold", 0, 0, 0, weapon, "NINJA_AMKHI", "NINJA_AMKHI_SELECTED"},
        {"weapon in use", 3, 3, 3, weapon, "NINJA_AMKHI", "NINJA_AMKHI_SELECTED"},
        {"weapon below the owned one", 4, 1, 2, weapon, "NINJA_AMKHI", "NINJA_AMKHI_SELECTED"},
        {"weapon 6 does not exist", 5, 5, 6, weapon, "NINJA_AMKHI", "NINJA_AMKHI_SELECTED"},
        {"armour 0, owned from the start", 0, 0, 0, armour, "NINJA_GIAP", "NINJA_GIAP_SELECTED"},
        {"armour below the owned one", 2, 0, 1, armour, "NINJA_GIAP", "NINJA_GIAP_SELECTED"},
        {"armour the owned one", 2, 2, 2, armour, "NINJA_GIAP", "NINJA_GIAP_SELECTED"},
        {"armour 4 does not exist", 3, 3, 4, armour, "NINJA_GIAP", "NINJA_GIAP_SELECTED"},
        {"skill 0", 0, 0, 0, skill, "NINJA_SKILL", "NINJA_SKILL_SELECTED"},
        {"skill below the owned one", 3, 0, 2, skill, "NINJA_SKILL", "NINJA_SKILL_SELECTED"},
        {"skill -1", 0, 0, -1, skill, "NINJA_SKILL", "NINJA_SKILL_SELECTED"},
    };
    for (const Case& c : cases) {
        kv().setIntegerForKey(c.ownedKey, c.owned);
        kv().setIntegerForKey(c.selectedKey, c.inUse);
        hero = Ninja::createWithWorld(nullptr);
        EXPECT_FALSE(c.buy(*hero, c.kind)) << c.what;
        // The gold is never topped up between rows, so a charge made by one row would also show in
        // those after it.
        EXPECT_EQ(hero->getRealGold(), 5000) << c.what;
        EXPECT_EQ(kv().getIntegerForKey(c.ownedKey), c.owned) << c.what;
        EXPECT_EQ(kv().getIntegerForKey(c.selectedKey), c.inUse) << c.what;
    }
}

TEST_F(ProfileTest, BuyingArmourEquipsItAndShowsItsSkin) {
    runScene()->addChild(hero.get());
    giveGold(200);
    ASSERT_TRUE(hero->buyGiap(Giap::Giap1));
    EXPECT_EQ(hero->getLoaiGiap(), Giap::Giap1);
    EXPECT_EQ(hero->getNinjaState(), Ninja::NinjaState::Run);
    // The purchase changes the kind at once, but the picture is checked after an update has run.
    // That is why the hero had to be put into a running scene first.
    frames(1);
    EXPECT_EQ(hero->getSpriteFrameName(), "Ninja2Run1.png");
    EXPECT_EQ(hero->getNinjaHeath(), 200) << "health is set at creation only";
}

TEST_F(ProfileTest, SelectingIsCappedAtTheOwnedKind) {
    // The two function pointers pair a select method with the getter of the same group. The result
    // is checked twice, in the object and in the store.
    struct Case {
        const char* what;
        int owned, asked, chosen;
        void (*select)(Ninja&, int);
        int (*inUse)(Ninja&);
        const char *ownedKey, *selectedKey;
    };
    auto selW = [](Ninja& n, int k) { n.selectAmKhi(Kind(k)); };
    auto selG = [](Ninja& n, int k) { n.selectGiap(Giap(k)); };
    auto selS = [](Ninja& n, int k) { n.selectSkill(Skill(k)); };
    auto useW = [](Ninja& n) { return int(n.getLoaiAmKhi()); };
    auto useG = [](Ninja& n) { return int(n.getLoaiGiap()); };
    auto useS = [](Ninja& n) { return int(n.getLoaiSkill()); };
    // Two separate rules apply. A request above the owned kind falls back to the owned one, so
    // skill 3 with 1 owned gives 1. A number outside the group gives 0, so weapon 7 becomes 0 and
    // not 5, although the stored 9 would seem to allow it.
    const Case cases[] = {
        {"skill 3 with 1 owned", 1, 3, 1, selS, useS, "NINJA_SKILL", "NINJA_SKILL_SELECTED"},
        {"skill 0 with 2 owned", 2, 0, 0, selS, useS, "NINJA_SKILL", "NINJA_SKILL_SELECTED"},
        {"weapon 4 with 5 owned", 5, 4, 4, selW, useW, "NINJA_AMKHI", "NINJA_AMKHI_SELECTED"},
        {"armour 3 with 3 owned", 3, 3, 3, selG, useG, "NINJA_GIAP", "NINJA_GIAP_SELECTED"},
        // A damaged save: a kind outside the group is never equipped.
        {"weapon 7 with 9 owned", 9, 7, 0, selW, useW, "NINJA_AMKHI", "NINJA_AMKHI_SELECTED"},
        {"armour 5 with 9 owned", 9, 5, 0, selG, useG, "NINJA_GIAP", "NINJA_GIAP_SELECTED"},
        {"armour -1", 0, -1, 0, selG, useG, "NINJA_GIAP", "NINJA_GIAP_SELECTED"},
    };
    for (const Case& c : cases) {
        // The hero already exists when the owned kind is written, so selecting has to consult the
        // store at the time of the call.
        kv().setIntegerForKey(c.ownedKey, c.owned);
        c.select(*hero, c.asked);
        EXPECT_EQ(c.inUse(*hero), c.chosen) << c.what;
        // The default -9 is no possible choice, so a key that was never written cannot pass for a
        // chosen 0.
        EXPECT_EQ(kv().getIntegerForKey(c.selectedKey, -9), c.chosen) << c.what;
    }
    // A kind outside the group has a maximum health of 0, so an equipped armour with a positive
    // maximum is a real one.
    EXPECT_GT(hero->getHeathIndexByArmor(hero->getLoaiGiap()), 0);
}

TEST_F(ProfileTest, StarsAreClampedAndTheSixteenthIsRefusedUncharged) {
    struct Clamp {
        int stored, reads;
    };
    // Clamping happens on reading: the stored number may lie outside 0 to 15, but the getter never
    // returns it that way.
    for (Clamp c : {Clamp{20, 15}, Clamp{15, 15}, Clamp{-3, 0}, Clamp{7, 7}}) {
        kv().setIntegerForKey("NINJA_GIAP_STAR", c.stored);
        EXPECT_EQ(hero->getStarGiap(), c.reads) << c.stored;
    }
    // The clamp also reaches what is worked out from the stars: a stored 20 gives the health of 15
    // stars, 800 for this armour.
    kv().setIntegerForKey("NINJA_GIAP_STAR", 20);
    EXPECT_EQ(hero->getHeathIndexByArmor(Giap::Giap3), 800);
    // The setters clamp too, before writing, so the store receives 15 for 99 and 0 for -4.
    hero->setStarAmKhi(99);
    EXPECT_EQ(stored("NINJA_AMKHI_STAR"), "15");
    hero->setStarSkill(-4);
    EXPECT_EQ(stored("NINJA_SKILL_STAR"), "0");

    struct Case {
        const char* key;
        int price;
        bool (Ninja::*buy)();
    };
    const Case cases[] = {{"NINJA_AMKHI_STAR", 500, &Ninja::updateStarAmKhi},
                          {"NINJA_GIAP_STAR", 500, &Ninja::updateStarGiap},
                          {"NINJA_SKILL_STAR", 1000, &Ninja::updateStarSkill}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // 14 is the last count from which a star can be bought, so each row meets the price limit
        // first and the star limit after it.
        kv().setIntegerForKey(c.key, 14);
        giveGold(c.price - 1);
        EXPECT_FALSE(((*hero).*(c.buy))());
        EXPECT_EQ(stored(c.key), "14");

        // The 2000 left over is more than any star costs here, so the refusal of the sixteenth can
        // only come from the star limit.
        giveGold(c.price + 2000);
        // Empties the record, so that what is heard next belongs to this one purchase.
        audio->clear();
        EXPECT_TRUE(((*hero).*(c.buy))());
        EXPECT_EQ(stored(c.key), "15");
        EXPECT_EQ(hero->getRealGold(), 2000);
        EXPECT_EQ(played(), std::vector<std::string>{"updatestar.mp3"});

        audio->clear();
        EXPECT_FALSE(((*hero).*(c.buy))()) << "a sixteenth star";
        EXPECT_EQ(hero->getRealGold(), 2000);
        EXPECT_EQ(stored(c.key), "15");
        EXPECT_TRUE(played().empty());
    }
}

TEST_F(ProfileTest, MaximumHealthAndWeaponAttackByKind) {
    // The expected health figures hold for 5 armour stars. The weapon stars are left unset, so the
    // attack figures are the base values.
    kv().setIntegerForKey("NINJA_GIAP_STAR", 5);
    const float health[] = {200, 300, 400, 600};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(hero->getHeathIndexByArmor(Giap(k)), health[k]) << k;
    // Just past either end of the group the answer is 0, not a neighbouring kind's figure.
    EXPECT_EQ(hero->getHeathIndexByArmor(Giap(4)), 0);
    EXPECT_EQ(hero->getHeathIndexByArmor(Giap(-1)), 0);
    const float attack[] = {10, 15, 20, 25, 30, 35};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(hero->getAttackIndexByAmKhi(Kind(k)), attack[k]) << k;
    EXPECT_EQ(hero->getAttackIndexByAmKhi(Kind(6)), 0);
}

TEST_F(ProfileTest, TheLevelIsReadOnceAndCountsWithinOneToSeven) {
    // The hero was created before this write and still reads 3, so the level is fetched at the
    // first getLevel and not at creation.
    kv().setIntegerForKey("NINJA_LEVEL", 3);
    EXPECT_EQ(hero->getLevel(), 3);
    // setLevel writes the store only. The level this hero has already read stays as it is, and a
    // new hero picks up the 5.
    hero->setLevel(5);
    EXPECT_EQ(stored("NINJA_LEVEL"), "5");
    EXPECT_EQ(hero->getLevel(), 3) << "this hero has read its level";
    EXPECT_EQ(Ninja::createWithWorld(nullptr)->getLevel(), 5);

    // A stored level outside 1..7 (a damaged save) reads as the nearest end, and is kept.
    engine::RefPtr<Ninja> other(Ninja::createWithWorld(nullptr));
    kv().setIntegerForKey("NINJA_LEVEL", 9);
    EXPECT_EQ(other->getLevel(), 7);
    kv().setIntegerForKey("NINJA_LEVEL", 2);
    EXPECT_EQ(other->getLevel(), 7) << "read once, like any level";
}

// What a damaged save can hold, read within the range each number means: the numbers the
// game subtracts, divides by or indexes with never leave it.
TEST_F(ProfileTest, StoredNumbersAreReadWithinTheirRanges) {
    // Several getters can share a key: getLevel and getNinjaLevel both answer from NINJA_LEVEL and
    // must both keep within 1 to 7.
    struct Case {
        const char* key;
        int stored, read;
        int (*get)(Ninja&);
    } cases[] = {
        {"NINJA_LEVEL", INT_MIN, 1, [](Ninja& n) { return n.getLevel(); }},
        {"NINJA_LEVEL", INT_MAX, 7, [](Ninja& n) { return n.getLevel(); }},
        {"NINJA_LEVEL", INT_MIN, 1, [](Ninja& n) { return n.getNinjaLevel(); }},
        {"NINJA_LEVEL", 8, 7, [](Ninja& n) { return n.getNinjaLevel(); }},
        {"NINJA_LEVEL", 5, 5, [](Ninja& n) { return n.getNinjaLevel(); }},
        {"NINJA_MAP", INT_MAX, 7, [](Ninja& n) { return n.getNinjaMap(); }},
        {"NINJA_MAP", -3, 0, [](Ninja& n) { return n.getNinjaMap(); }},
        {"NINJA_AMKHI", 9, 5, [](Ninja& n) { return n.getMaxAmKhi(); }},
        {"NINJA_AMKHI", INT_MIN, 0, [](Ninja& n) { return n.getMaxAmKhi(); }},
        {"NINJA_GIAP", 4, 3, [](Ninja& n) { return n.getMaxGiap(); }},
        {"NINJA_SKILL", -1, 0, [](Ninja& n) { return n.getMaxSkill(); }},
        {"NINJA_SKILL", 3, 3, [](Ninja& n) { return n.getMaxSkill(); }},
    };
    for (const Case& c : cases) {
        kv().setIntegerForKey(c.key, c.stored);
        // A new hero per row is needed because the level is read once; a shared one would repeat
        // the first row's answer.
        engine::RefPtr<Ninja> fresh(Ninja::createWithWorld(nullptr));
        EXPECT_EQ(c.get(*fresh), c.read) << c.key << " = " << c.stored;
        EXPECT_EQ(kv().getIntegerForKey(c.key, 0), c.stored) << "the save itself is left as it is";
        kv().setStringForKey(c.key, "");
    }

    // Gold and rank score whose digests match a negative value read as 0.
    for (const auto& [value, nonceKey, digestKey] :
         {std::tuple{"NINJA_MONEY", "lasdjfsjd", "wofiwjeflks"}, std::tuple{"NinjaScore", "awkjeawnc", "qowiuerknkacns"}}) {
        // -40 + 7 = -33, so the digest fits and the value counts as sealed. It is then raised to
        // 0, which differs from the 50 that a mismatch would give.
        kv().setIntegerForKey(value, -40);
        kv().setIntegerForKey(nonceKey, 7);
        kv().setStringForKey(digestKey, md5("-33"));
    }
    EXPECT_EQ(hero->getRealGold(), 0);
    EXPECT_EQ(hero->getRealRankScore(), 0);
    // The addition starts from the corrected 0 and gives 5. Starting from the stored -40 would
    // give -35.
    EXPECT_TRUE(hero->updateMoney(5));
    EXPECT_EQ(hero->getRealGold(), 5);
}

TEST_F(ProfileTest, ResetClearsTheItemsButKeepsGoldRankScoreAndLevel) {
    giveGold(700);
    // 3 is an ordinary value for each of these keys and differs from 0, so a key that the reset
    // skipped would stand out.
    for (const char* key : {"NINJA_AMKHI", "NINJA_AMKHI_SELECTED", "NINJA_GIAP", "NINJA_GIAP_SELECTED", "NINJA_MAP",
                            "NINJA_SKILL", "NINJA_SKILL_SELECTED", "NINJA_SKILL_STAR", "NINJA_GIAP_STAR",
                            "NINJA_AMKHI_STAR"})
        kv().setIntegerForKey(key, 3);
    kv().setIntegerForKey("NINJA_LEVEL", 4);
    hero->resetItemAndSkill();
    for (const char* key : {"NINJA_AMKHI", "NINJA_AMKHI_SELECTED", "NINJA_GIAP", "NINJA_GIAP_SELECTED", "NINJA_MAP",
                            "NINJA_SKILL", "NINJA_SKILL_SELECTED", "NINJA_SKILL_STAR", "NINJA_GIAP_STAR",
                            "NINJA_AMKHI_STAR"})
        EXPECT_EQ(stored(key), "0") << key;
    // The sealed values must still match their digests after the reset; otherwise they would read
    // 50 and not 700.
    EXPECT_EQ(hero->getRealGold(), 700);
    EXPECT_EQ(hero->getRealRankScore(), 700);
    EXPECT_EQ(stored("NINJA_LEVEL"), "4");
}
