// A child process earns and spends gold frame after frame through the real file store and
// is killed with SIGKILL at random moments. Every reopened save must read the gold and
// rank score of one whole frame: never 50 (a value torn from its nonce or digest), and
// never the gold of one frame with the rank score of another.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "HeroFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/SqliteKeyValueStore.h"
#include "game/gameplay/Ninja.h"
#include "support/TestEnvironment.h"

using engine::KeyValueStore;

namespace {

constexpr int kStart = 1000;
constexpr int kEarned = 7, kSpent = 3;  // per frame: gold +4, rank score +7

bool useSave(const std::string& path) {
    auto store = engine::SqliteKeyValueStore::open(path);
    if (!store) return false;
    KeyValueStore::setInstance(std::move(store));
    return true;
}

// Plays until killed; once its first frame is on disk it writes one byte to ready, so the
// parent's kill always comes after real progress however loaded the machine is.
[[noreturn]] void playForever(const std::string& path, int ready) {
    if (!useSave(path)) _exit(3);
    engine::RefPtr<Ninja> hero(Ninja::createWithWorld(nullptr));
    for (bool first = true;; first = false) {
        // The level end's credit, then a purchase: six keys twice in one frame.
        hero->updateMoney(kEarned);
        hero->updateMoney(-kSpent);
        engine::Director::getInstance()->frame(1.0f / 60);
        if (!first) continue;
        KeyValueStore::flushCurrent();
        if (write(ready, "x", 1) != 1) _exit(4);
    }
}

class ProfileKillTest : public herotest::HeroTest {};

}  // namespace

TEST_F(ProfileKillTest, AKillAtAnyMomentLeavesTheGoldOfOneWholeFrame) {
    const std::string dir = testenv::makeTempDir("herokill");
    const std::string path = dir + "/save.db";
    ASSERT_TRUE(useSave(path));
    {
        engine::RefPtr<Ninja> hero(Ninja::createWithWorld(nullptr));
        ASSERT_TRUE(hero->updateMoney(kStart - 50));  // a fresh save reads 50 of each
    }
    KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());  // commits and closes

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 gen(seed);
    int gold = kStart, hotJournals = 0;
    for (int round = 0; round < 20; ++round) {
        std::fflush(stdout);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            playForever(path, pipeFds[1]);
        }
        close(pipeFds[1]);
        pollfd waitReady{pipeFds[0], POLLIN, 0};
        ASSERT_EQ(poll(&waitReady, 1, 30000), 1) << "the child never saved its first frame";
        char byte;
        ASSERT_EQ(read(pipeFds[0], &byte, 1), 1);
        close(pipeFds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(gen() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        if (std::filesystem::exists(path + "-journal")) ++hotJournals;

        ASSERT_TRUE(useSave(path)) << "round " << round;
        engine::RefPtr<Ninja> hero(Ninja::createWithWorld(nullptr));
        const int now = hero->getRealGold(), rank = hero->getRealRankScore();
        hero.reset();
        KeyValueStore::setInstance(std::make_unique<engine::MemoryKeyValueStore>());

        ASSERT_NE(now, 50) << "round " << round << ": a gold torn from its digest";
        ASSERT_GE(now, gold) << "round " << round << ": a frame saved before was lost";
        ASSERT_EQ((now - kStart) % (kEarned - kSpent), 0) << "round " << round << ": half a frame's gold";
        const int framesSaved = (now - kStart) / (kEarned - kSpent);
        ASSERT_EQ(rank, kStart + kEarned * framesSaved) << "round " << round << ": rank score of another frame";
        gold = now;
    }
    ::testing::Test::RecordProperty("kills_during_a_commit", hotJournals);
    ::testing::Test::RecordProperty("frames_saved", (gold - kStart) / (kEarned - kSpent));
    EXPECT_GE(gold, kStart + 20 * (kEarned - kSpent)) << "every round saves at least one frame before its kill";
    std::filesystem::remove_all(dir);
}
