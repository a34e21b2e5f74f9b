// The synthesised sounds before encoding: loops join without a click, one-shot effects
// start and end in silence, and the same manifest line always gives the same samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Manifest.h"
#include "Sound.h"

namespace {

// Mean absolute step between neighbouring samples: how far a sound moves in one sample.
double meanStep(const std::vector<int16_t>& s) {
    double sum = 0;
    for (size_t i = 1; i < s.size(); ++i) sum += std::abs(int(s[i]) - int(s[i - 1]));
    return sum / double(s.size() - 1);
}

TEST(SoundSynth, LoopsJoinSeamlesslyAndEffectsFadeAtBothEnds) {
    auto m = assetgen::readPackManifest(BRIGHTFALL_ASSET_SOURCE_DIR);
    int loops = 0;
    for (const auto& s : m.sounds) {
        std::vector<int16_t> pcm = assetgen::synthesize(s);
        ASSERT_EQ(pcm.size(), size_t(s.seconds * assetgen::kSampleRate)) << s.name;
        if (s.name == "bg1.mp3" || s.name == "aRain.mp3" || s.name == "sam.mp3") {
            ++loops;
            // The step over the seam (last sample to first) is an ordinary step.
            EXPECT_LE(std::abs(int(pcm.back()) - int(pcm.front())), 4 * meanStep(pcm) + 64) << s.name;
        } else {
            EXPECT_LE(std::abs(int(pcm.front())), 64) << s.name;
            EXPECT_LE(std::abs(int(pcm.back())), 64) << s.name;
        }
        EXPECT_EQ(pcm, assetgen::synthesize(s)) << s.name << " differs between two runs";
    }
    EXPECT_EQ(loops, 3);
}

TEST(SoundSynth, UnknownVoiceGivesNoSamples) {
    assetgen::Sound s;
    s.name = "x.mp3";
    s.seconds = 0.5;
    s.voice = "kazoo";
    EXPECT_TRUE(assetgen::synthesize(s).empty());
}

}  // namespace
