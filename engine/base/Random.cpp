/*
 * Keeps two separate generators, each with its own process-wide state: a replaceable uniform one
 * and a fixed 48-bit one.
 */
#include "engine/base/Random.h"

#include <chrono>
#include <random>
#include <utility>

namespace engine {

namespace {

std::mt19937_64& engineRng() {
    static std::mt19937_64 rng(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return rng;
}

std::function<int(int, int)>& injected() {
    static std::function<int(int, int)> f;
    return f;
}

constexpr uint64_t kMask48 = (1ULL << 48) - 1;
uint64_t g_state = kSystemRandDefaultState;

}  // namespace

int randomInt(int min, int max) {
    if (min > max) std::swap(min, max);
    // An injected source gets the bounds already in order, and the default generator does not
    // advance.
    if (injected()) return injected()(min, max);
    std::uniform_int_distribution<int> dist(min, max);
    return dist(engineRng());
}

void setRandomIntSource(std::function<int(int, int)> source) { injected() = std::move(source); }

void seedRandomInt(uint64_t seed) { engineRng().seed(seed); }

long systemRand() {
    // The product may wrap at 2^64, but its low 48 bits stay exact, and the mask keeps only those.
    g_state = (0x5DEECE66DULL * g_state + 0xBULL) & kMask48;
    // Dropping 17 of 48 bits leaves 31, so the result is never negative.
    return static_cast<long>(g_state >> 17);
}

void resetSystemRand(uint64_t state) { g_state = state & kMask48; }

uint64_t systemRandState() { return g_state; }

}  // namespace engine
