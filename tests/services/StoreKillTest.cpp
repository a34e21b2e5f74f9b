// A child process saves frame after frame through the real file store and is killed with
// SIGKILL at random moments; every reopened store must hold each frame whole or not at all.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/base/Log.h"
#include "engine/services/SqliteKeyValueStore.h"
#include "support/TestEnvironment.h"

using engine::SqliteKeyValueStore;

namespace {

// Frame i writes a value, a nonce and a check of both, like the profile's sealed values,
// under keys of its own and under the shared "last" keys; every fifth frame writes a big
// value so that its transaction spans many pages.
std::string frameValue(int i) { return std::to_string(i) + (i % 5 == 0 ? std::string(50000, 'p') : std::string()); }
int frameNonce(int i) { return (i * 7919) % 1000001; }
std::string frameCheck(int i) { return "c" + std::to_string(i) + ":" + std::to_string(frameNonce(i)); }

// Saves frames until killed; once its first frame is on disk it writes one byte to ready,
// so the parent's kill always comes after real progress however slow the machine is.
// Every other frame is only handed to the writer, which the kill catches at any point.
[[noreturn]] void saveForever(const std::string& path, int ready) {
    auto store = SqliteKeyValueStore::open(path);
    if (!store) _exit(3);
    const int first = store->getIntegerForKey("next", 0);
    for (int i = first;; ++i) {
        const std::string k = "f" + std::to_string(i);
        store->setStringForKey(k + ".value", frameValue(i));
        store->setIntegerForKey(k + ".nonce", frameNonce(i));
        store->setStringForKey(k + ".check", frameCheck(i));
        store->setStringForKey("last.value", frameValue(i));
        store->setIntegerForKey("last.nonce", frameNonce(i));
        store->setStringForKey("last.check", frameCheck(i));
        store->setIntegerForKey("next", i + 1);
        store->commit();
        if (i != first) continue;
        store->flush();
        if (write(ready, "x", 1) != 1) _exit(4);
    }
}

// Every frame below "next" complete and right, none at or above it.
void expectConsistent(const SqliteKeyValueStore& store, int* frames) {
    const int next = store.getIntegerForKey("next", 0);
    *frames = next;
    for (int i = 0; i < next; ++i) {
        const std::string k = "f" + std::to_string(i);
        ASSERT_EQ(store.getStringForKey(k + ".value", "?"), frameValue(i)) << k;
        ASSERT_EQ(store.getIntegerForKey(k + ".nonce", -1), frameNonce(i)) << k;
        ASSERT_EQ(store.getStringForKey(k + ".check", "?"), frameCheck(i)) << k;
    }
    const size_t perFrame = 3, shared = next > 0 ? 4 : 0;
    ASSERT_EQ(store.entries().size(), perFrame * static_cast<size_t>(next) + shared) << "a stray key of frame " << next;
    if (next > 0) {
        ASSERT_EQ(store.getStringForKey("last.value"), frameValue(next - 1));
        ASSERT_EQ(store.getIntegerForKey("last.nonce"), frameNonce(next - 1));
        ASSERT_EQ(store.getStringForKey("last.check"), frameCheck(next - 1));
    }
}

}  // namespace

TEST(StoreKill, EveryFrameIsWholeOrAbsentAfterAKillAtAnyMoment) {
    const std::string dir = testenv::makeTempDir("kvkill");
    const std::string path = dir + "/save.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 gen(seed);
    int frames = 0, rounds = 0, hotJournals = 0;
    for (; rounds < 25; ++rounds) {
        std::fflush(stdout);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            saveForever(path, pipeFds[1]);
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
        engine::LogCapture log;
        auto store = SqliteKeyValueStore::open(path);
        ASSERT_TRUE(store);
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];  // never found damaged
        ASSERT_NO_FATAL_FAILURE(expectConsistent(*store, &frames)) << "round " << rounds;
    }
    // How many kills caught a commit half-way (a journal was left behind for the reopen).
    ::testing::Test::RecordProperty("kills_during_a_commit", hotJournals);
    ::testing::Test::RecordProperty("frames_saved", frames);
    EXPECT_GE(frames, 25) << "every round saves at least one frame before its kill";
    std::filesystem::remove_all(dir);
}
