/*
 * Computes sounds from formulas as 16-bit mono samples, wraps them as WAV bytes and runs the lame
 * program to make MP3 files. synthesize picks a generator by voice; each fills a buffer of doubles
 * lasting the requested seconds, and toPcm scales it to its loudest sample. The rain, thunder and
 * music voices are loops, so whatever rings past the end is added onto the start, while fx is a
 * one-shot that fades out. Random numbers are seeded from the sound's name or its seed setting, so
 * an unchanged entry gives unchanged samples.
 */
#include "Sound.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Canvas.h"

// POSIX leaves this declaration to the program; it is passed on so that lame inherits the
// environment.
extern char** environ;

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Phase is counted in whole cycles, not radians, and only its fraction matters, so callers may let
// it grow. The triangle runs from -1 at 0 to 1 at 0.5 and back. Any other kind, "noise" included,
// gives a sine.
double wave(const std::string& kind, double phase) {
    double p = phase - std::floor(phase);
    if (kind == "square") return p < 0.5 ? 0.6 : -0.6;
    if (kind == "saw") return 2.0 * p - 1.0;
    if (kind == "tri") return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    return std::sin(2.0 * kPi * p);
}

// "0,4,7" gives three numbers. A part that is not a number counts as 0, and a trailing comma adds
// nothing. For the last part the length passed to substr is huge and is cut at the end of the
// text.
std::vector<double> parseNotes(const std::string& text) {
    std::vector<double> notes;
    size_t at = 0;
    while (at < text.size()) {
        size_t comma = text.find(',', at);
        notes.push_back(std::atof(text.substr(at, comma - at).c_str()));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return notes;
}

// Adds v at index i of a loop of buf.size() samples, wrapping past the end.
void addWrapped(std::vector<double>& buf, size_t i, double v) { buf[i % buf.size()] += v; }

std::vector<int16_t> toPcm(const std::vector<double>& buf, double peakLevel) {
    double peak = 1e-9;
    for (double v : buf) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> out(buf.size());
    for (size_t i = 0; i < buf.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(buf[i] / peak * peakLevel, -1.0, 1.0) * 32767.0));
    return out;
}

// One-shot effect: a tone mixed with filtered noise, shaped by an attack and a decay, with
// optional echoes. The notes share the duration equally, so f0=440 with notes "0,12" plays 440 Hz
// and then 880 Hz.
std::vector<int16_t> fx(const Sound& s) {
    const Params& p = s.params;
    size_t n = size_t(s.seconds * kSampleRate);
    std::string kind = p.text("wave", "sine");
    double f0 = p.number("f0", 440), f1 = p.number("f1", f0);
    double vib = p.number("vib", 0), vibDepth = p.number("vibdepth", 0);
    double noiseShare = kind == "noise" ? 1.0 : p.number("noise", 0);
    double lp0 = p.number("lp0", 4000), lp1 = p.number("lp1", lp0);
    // The floor of 2 ms also keeps the division by attack below from meeting zero.
    double attack = std::max(0.002, p.number("attack", 0.005));
    std::vector<double> notes = parseNotes(p.text("notes", "0"));
    Rng rng(hashName(s.name));
    std::vector<double> buf(n, 0.0);
    double phase = 0.0, low = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate, u = double(i) / double(n);
        double note = notes[std::min(notes.size() - 1, size_t(u * notes.size()))];
        // The slide moves by equal ratios, not equal steps: from 440 to 880 Hz it passes 622 Hz
        // halfway. Notes and vibrato depth are in semitones, 12 to the doubling.
        double freq = f0 * std::pow(f1 / f0, u) * std::pow(2.0, (note + vibDepth * std::sin(2 * kPi * vib * t)) / 12.0);
        // Adding up the phase, instead of multiplying frequency by time, keeps the wave unbroken
        // while the pitch moves.
        phase += freq / kSampleRate;
        double tone = wave(kind, phase);
        double cutoff = lp0 * std::pow(lp1 / lp0, u);
        // One-pole low-pass: low moves a fraction of the way to each new random value, and a
        // higher cutoff gives a larger fraction.
        low += (1.0 - std::exp(-2.0 * kPi * cutoff / kSampleRate)) * (rng.range(-1.0f, 1.0f) - low);
        double v = (1.0 - noiseShare) * tone + noiseShare * low * 2.5;
        double env = std::min(1.0, t / attack) * std::pow(1.0 - u, 1.5);
        buf[i] = v * env;
    }
    if (double echo = p.number("echo", 0); echo > 0) {
        // The repeats read from a copy, so they do not echo one another. With echo 0.1 they come
        // at 0.1, 0.2 and 0.3 s with levels 0.5, 0.25 and 0.125; what falls past the end is cut.
        std::vector<double> dry = buf;
        for (int k = 1; k <= 3; ++k) {
            size_t d = size_t(echo * k * kSampleRate);
            for (size_t i = d; i < n; ++i) buf[i] += dry[i - d] * std::pow(0.5, k);
        }
    }
    // A short fade at both ends keeps the player from clicking.
    size_t edge = std::min<size_t>(n / 4, kSampleRate / 400);
    // edge is at most a quarter of the sound, so the two fades cannot meet. Below four samples it
    // is 0 and the loop does not run.
    for (size_t i = 0; i < edge; ++i) {
        buf[i] *= double(i) / edge;
        buf[n - 1 - i] *= double(i) / edge;
    }
    return toPcm(buf, 0.9 * p.number("gain", 0.8));
}

// Periodic white noise low-passed in its steady state: two passes over the loop, keeping
// the second, so the filter's memory at the start equals its memory at the end.
std::vector<double> loopNoise(size_t n, double cutoff, uint64_t seed) {
    Rng rng(seed);
    std::vector<double> white(n);
    for (double& v : white) v = rng.range(-1.0f, 1.0f);
    double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kSampleRate), low = 0.0;
    std::vector<double> out(n);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) out[i] = low += a * (white[i] - low);
    return out;
}

std::vector<int16_t> rain(const Sound& s) {
    size_t n = size_t(s.seconds * kSampleRate);
    std::vector<double> buf = loopNoise(n, s.params.number("lp", 2500), hashName(s.name));
    // A seed of its own gives the drops a random sequence apart from the noise bed.
    Rng rng(hashName(s.name) + 1);
    // Slow swell with a whole number of cycles per loop, and drops that ring over the seam.
    for (size_t i = 0; i < n; ++i) buf[i] *= 0.8 + 0.2 * std::sin(2 * kPi * 2.0 * double(i) / double(n));
    // Thirty drops per second of sound, so 10 s gets 300 at random places.
    for (int d = 0; d < int(s.seconds * 30); ++d) {
        size_t at = size_t(rng.next() * n);
        double f = rng.range(1800, 4200), g = rng.range(0.05f, 0.2f);
        // At 30 ms the decay has reached about 1 percent, so stopping there leaves no audible
        // step.
        for (size_t k = 0; k < size_t(0.03 * kSampleRate); ++k) {
            double t = double(k) / kSampleRate;
            addWrapped(buf, at + k, g * std::sin(2 * kPi * f * t) * std::exp(-t * 150));
        }
    }
    return toPcm(buf, 0.9 * s.params.number("gain", 0.5));
}

std::vector<int16_t> thunder(const Sound& s) {
    size_t n = size_t(s.seconds * kSampleRate);
    std::vector<double> rumble = loopNoise(n, 120, hashName(s.name));
    std::vector<double> crack = loopNoise(n, 1500, hashName(s.name) + 7);
    std::vector<double> buf(n, 0.0);
    for (size_t i = 0; i < n; ++i) buf[i] = rumble[i] * 0.6;
    // Two strikes; their long tails wrap past the end of the loop onto its start.
    const double strikes[2][2] = {{0.8, 1.0}, {3.9, 0.6}};
    // The strikes begin at 0.8 s and 3.9 s and each rings for 3.5 s, so a loop shorter than 7.4 s
    // takes the second tail back to its start. The noise is read at the same wrapped index, which
    // keeps it continuous over the seam.
    for (auto& st : strikes) {
        size_t at = size_t(st[0] * kSampleRate);
        for (size_t k = 0; k < size_t(3.5 * kSampleRate); ++k) {
            double t = double(k) / kSampleRate;
            double env = std::min(1.0, t / 0.01) * std::exp(-t * 1.4);
            // The sharp part falls to 5 percent in a quarter of a second, leaving the slower
            // rumble to carry the tail.
            double sharp = std::exp(-t * 12.0);
            addWrapped(buf, at + k, st[1] * (rumble[(at + k) % n] * 6.0 * env + crack[(at + k) % n] * 5.0 * sharp));
        }
    }
    return toPcm(buf, 0.9 * s.params.number("gain", 0.8));
}

// Note 69 is 440 Hz and 12 steps double the pitch, so 57 gives 220 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// One note of the tune into a loop buffer: soft square lead, triangle bass, drum hits.
void note(std::vector<double>& buf, double start, double length, double hz, const std::string& kind, double gain) {
    // The extra 0.15 s holds the release after the nominal length.
    size_t at = size_t(start * kSampleRate), len = size_t((length + 0.15) * kSampleRate);
    double phase = 0.0;
    for (size_t k = 0; k < len; ++k) {
        double t = double(k) / kSampleRate;
        // The release starts from the level the decay has reached at length, so both branches
        // agree there and the note does not jump.
        double env = std::min(1.0, t / 0.01) * (t < length ? std::exp(-t * 2.0) : std::exp(-length * 2.0) * std::exp(-(t - length) * 40.0));
        phase += hz / kSampleRate;
        double v = kind == "bass" ? wave("tri", phase) : 0.6 * wave("square", phase) + 0.4 * wave("sine", phase * 2);
        addWrapped(buf, at + k, v * env * gain);
    }
}

// The kick is a sine gliding from 140 Hz down towards 50 Hz; the other kinds are decaying noise,
// and a kind that is neither kick nor snare sounds as a hat. The noise draws on the caller's
// generator, so adding or reordering hits changes the ones after them.
void drum(std::vector<double>& buf, double start, const std::string& kind, Rng& rng) {
    size_t at = size_t(start * kSampleRate);
    double len = kind == "kick" ? 0.18 : kind == "snare" ? 0.12 : 0.04;
    double phase = 0.0;
    for (size_t k = 0; k < size_t(len * kSampleRate); ++k) {
        double t = double(k) / kSampleRate;
        double v;
        if (kind == "kick") {
            phase += (50.0 + 90.0 * std::exp(-t * 30.0)) / kSampleRate;
            v = std::sin(2 * kPi * phase) * std::exp(-t * 18.0) * 0.9;
        } else {
            v = rng.range(-1.0f, 1.0f) * std::exp(-t * (kind == "snare" ? 30.0 : 90.0)) * (kind == "snare" ? 0.35 : 0.12);
        }
        addWrapped(buf, at + k, v);
    }
}

std::vector<int16_t> music(const Sound& s) {
    double beat = 60.0 / s.params.number("tempo", 120);
    size_t n = size_t(s.seconds * kSampleRate);
    // At tempo 120 a bar lasts 2 s, so 16 s holds 8 bars. Part bars are dropped: a duration that
    // is not a whole number of bars ends in a gap before the loop repeats.
    int bars = int(s.seconds / (beat * 4));
    std::vector<double> buf(n, 0.0);
    Rng rng(uint64_t(s.params.number("seed", 1)));
    // A minor, F, C, G; the melody walks the A minor pentatonic with a repeated phrase.
    const int roots[4] = {45, 41, 48, 43};
    const int scale[10] = {57, 60, 62, 64, 67, 69, 72, 74, 76, 79};
    std::vector<int> phrase[2];
    // Each phrase is 16 eighth notes, or two bars. The cast truncates the draw to a step of -2 to
    // 2, so the tune moves by small intervals; -1 stands for a rest, and the walk moves on during
    // it.
    for (auto& ph : phrase) {
        int step = 4;
        for (int k = 0; k < 16; ++k) {
            step = std::clamp(step + int(rng.range(-2.5f, 2.6f)), 0, 9);
            ph.push_back(rng.next() < 0.2f ? -1 : scale[step]);
        }
    }
    for (int bar = 0; bar < bars; ++bar) {
        double t0 = bar * 4 * beat;
        int root = roots[bar % 4];
        note(buf, t0, beat * 1.8, midiHz(root), "bass", 0.5);
        // Seven semitones above the root is the fifth: root 45 gives 110 Hz, then about 165 Hz on
        // the third beat.
        note(buf, t0 + 2 * beat, beat * 1.8, midiHz(root + 7), "bass", 0.4);
        // The phrase changes every four bars and the bar's parity picks its half, so bar 5 plays
        // notes 8 to 15 of the second phrase.
        const std::vector<int>& ph = phrase[(bar / 4) % 2];
        for (int k = 0; k < 8; ++k) {
            int m = ph[(bar % 2) * 8 + k];
            // Rests are skipped, and the last bar of each eight has no lead.
            if (m > 0 && bar % 8 != 7) note(buf, t0 + k * beat / 2, beat / 2 * 0.9, midiHz(m), "lead", 0.22);
        }
        for (int b = 0; b < 4; ++b) {
            drum(buf, t0 + b * beat, b % 2 == 0 ? "kick" : "snare", rng);
            drum(buf, t0 + b * beat + beat / 2, "hat", rng);
        }
    }
    return toPcm(buf, 0.8);
}

}  // namespace

// An unknown voice gives an empty vector and no message, so the caller has to check for it.
std::vector<int16_t> synthesize(const Sound& s) {
    if (s.voice == "fx") return fx(s);
    if (s.voice == "rain") return rain(s);
    if (s.voice == "thunder") return thunder(s);
    if (s.voice == "music") return music(s);
    return {};
}

std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    // Two bytes per sample. The size written after RIFF leaves out the first 8 bytes: 100 samples
    // give 200 data bytes, a size field of 236 and a file of 244.
    uint32_t data = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put(36 + data, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kSampleRate, 4);
    // Bytes per second, then bytes per sample frame and bits per sample; these must change
    // together with the channel count or sample width.
    put(kSampleRate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(data, 4);
    for (int16_t v : samples) put(uint16_t(v), 2);
    return out;
}

// The WAV file must already be on disk. Arguments go to lame as an array without a shell, so paths
// with spaces need no quoting. The call blocks until the encoder ends.
bool encodeMp3(const std::filesystem::path& wav, const std::filesystem::path& mp3, std::string& error) {
    std::string in = wav.string(), out = mp3.string();
    const char* argv[] = {"lame", "--quiet", "-b", "64", "--resample", "44.1", in.c_str(), out.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "lame", nullptr, nullptr, const_cast<char**>(argv), environ);
    // posix_spawnp returns the error number itself, so rc and not errno is turned into text.
    if (rc != 0) {
        error = "cannot run lame: " + std::string(std::strerror(rc)) + " (install the Debian package \"lame\")";
        return false;
    }
    int status = 0;
    // Death by a signal counts as failure as well as a non-zero exit code.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "lame failed on " + in;
        return false;
    }
    return true;
}

}  // namespace assetgen
