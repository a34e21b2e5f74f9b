// Two random sources that are never mixed.
// The uniform whole number in a closed range is the engine's own: clock-seeded on the
// desktop, injectable in tests. The system generator is the classic 48-bit linear
// congruential generator, X' = (0x5DEECE66D X + 0xB) mod 2^48 with result X >> 17,
// starting from the default state 0x1234ABCD330E and never seeded by the game; only
// the game's own draws advance it, so their number and order alone fix the sequence.
#pragma once
#include <cstdint>
#include <functional>

namespace engine {

/// A uniform whole number in [min, max], both ends included (swapped when min > max).
int randomInt(int min, int max);
/// Replaces the uniform source (tests); an empty function restores the default.
void setRandomIntSource(std::function<int(int, int)> source);
/// Reseeds the default uniform source.
void seedRandomInt(uint64_t seed);

/// The next value of the system generator, 0 .. 2^31 - 1.
long systemRand();
/// The largest value systemRand can return.
constexpr long kSystemRandMax = 2147483647L;
/// The default state of the system generator.
constexpr uint64_t kSystemRandDefaultState = 0x1234ABCD330EULL;
/// Sets the system generator's 48-bit state (tests); the default is the start state.
void resetSystemRand(uint64_t state = kSystemRandDefaultState);
/// The system generator's current 48-bit state.
uint64_t systemRandState();

}  // namespace engine
