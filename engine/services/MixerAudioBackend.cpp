#include "engine/services/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"

namespace engine {

namespace {

constexpr int kRate = 44100;  // the rate the effects are authored at: no resampling
constexpr int kChannels = 32;
constexpr int kMaxChannels = 128;
// SDL_mixer has one device per process, so this is set only once open() has succeeded and cleared
// by the destructor; after a failed open() another try is allowed.
bool g_open = false;

void sayNothing(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own errors on stderr while SDL looks for a sound card: eight lines on a
// machine without one, which the game already reports in one line of its own. Its printer
// is replaced by one that says nothing. ALSA is reached with dlopen, as SDL reaches it, so
// the game has no link to it; the library stays loaded, and with it the handler.
void silenceAlsaErrors() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&sayNothing);
}

bool openDevice() {
    silenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

std::string defaultResolve(const std::string& name) { return AssetLocator::instance().resolve(name); }

// Clamps to 0..1 and rounds to the nearest mixer step, with 128 as the maximum: 0.7 gives 89.6 +
// 0.5, cut to 90, and 1.5 gives 128.
int toMixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(Resolver resolver) {
    if (g_open) {
        warn(WarningKind::Other, "audio: the sound device is already open");
        return nullptr;
    }
    if (!openDevice()) {
        // No sound card (a server, a container): SDL's dummy driver mixes into nothing in
        // real time, so every sound is still decoded and timed as on a real device.
        std::string reason = SDL_GetError();
        // The driver is chosen when the audio subsystem starts, so the hint has to be set before
        // the second openDevice().
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice()) {
            warn(WarningKind::Other, "audio: no sound device (%s) and no dummy driver (%s); going on silent", reason.c_str(),
                 SDL_GetError());
            return nullptr;
        }
        warn(WarningKind::Other, "audio: no sound device (%s); playing into SDL's dummy driver", reason.c_str());
    }
    // Lack of MP3 support is only a warning: the device stays open for the formats that can be
    // decoded.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        warn(WarningKind::Other, "audio: this SDL_mixer cannot decode MP3 (%s)", Mix_GetError());
    Mix_AllocateChannels(kChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    g_open = true;
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<MixerAudioBackend>(
        new MixerAudioBackend(resolver ? std::move(resolver) : Resolver(defaultResolve), driver ? driver : ""));
}

MixerAudioBackend::MixerAudioBackend(Resolver resolver, std::string driver)
    : resolver_(std::move(resolver)), driver_(std::move(driver)), channelGain_(kChannels, 1.0f) {}

// Playback stops before the data it reads is freed, and the data is freed before the device
// closes. The last SDL call pairs with the init in openDevice().
MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : effects_) Mix_FreeChunk(entry.second);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

std::string MixerAudioBackend::locate(const std::string& file) {
    std::string path = resolver_(file);
    if (path.empty()) {
        // Remembering the name keeps the warning to one per file, since both callers check failed_
        // before coming here.
        failed_.insert(file);
        warn(WarningKind::MissingFile, "audio: sound file %s not found", file.c_str());
    }
    return path;
}

Mix_Chunk* MixerAudioBackend::effect(const std::string& file) {
    if (auto it = effects_.find(file); it != effects_.end()) return it->second;
    if (failed_.count(file)) return nullptr;
    std::string path = locate(file);
    if (path.empty()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        failed_.insert(file);
        warn(WarningKind::MalformedAsset, "audio: cannot decode sound file %s (%s)", path.c_str(), Mix_GetError());
        return nullptr;
    }
    effects_[file] = chunk;
    return chunk;
}

void MixerAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    // Another file stops and frees the current music before the new one is looked up, so a missing
    // or undecodable file leaves silence, not the old track. musicFile_ is set only after a
    // successful load.
    if (!music_ || musicFile_ != file) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_.clear();
        if (failed_.count(file)) return;
        std::string path = locate(file);
        if (path.empty()) return;
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            failed_.insert(file);
            warn(WarningKind::MalformedAsset, "audio: cannot decode music file %s (%s)", path.c_str(),
                 Mix_GetError());
            return;
        }
        musicFile_ = file;
    }
    // For music, -1 repeats forever and 1 plays once; for channels below, playing once is 0.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudioBackend::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_.clear();
    }
}

void MixerAudioBackend::setBackgroundMusicVolume(float volume) { Mix_VolumeMusic(toMixerVolume(volume)); }

bool MixerAudioBackend::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

void MixerAudioBackend::preloadEffect(const std::string& file) { effect(file); }

// Returns the lowest idle channel. When all are busy the pool doubles, 32 to 64 to 128, and the
// old count is the index of the first new channel; at 128 the answer is -1.
int MixerAudioBackend::freeChannel() {
    int count = static_cast<int>(channelGain_.size());
    for (int i = 0; i < count; ++i)
        if (!Mix_Playing(i)) return i;
    if (count >= kMaxChannels) return -1;
    Mix_AllocateChannels(count * 2);
    // Kept as long as the mixer's channel list, because its size serves as the channel count.
    channelGain_.resize(static_cast<size_t>(count) * 2, 1.0f);
    return count;
}

void MixerAudioBackend::applyVolume(int channel) {
    // The product is clamped, not the gain alone: gain 2 at effects volume 0.5 gives 1.0, the full
    // 128.
    Mix_Volume(channel, toMixerVolume(channelGain_[static_cast<size_t>(channel)] * effectsVolume_));
}

unsigned int MixerAudioBackend::playEffect(const std::string& file, bool loop, float, float pan, float gain) {
    Mix_Chunk* chunk = effect(file);
    if (!chunk) return 0;
    int channel = freeChannel();
    if (channel < 0) return 0;  // more than kMaxChannels sounds at once: this one is dropped
    channelGain_[static_cast<size_t>(channel)] = gain;
    // Channels are reused, so volume and panning are set anew before each play.
    applyVolume(channel);
    // Full volume on both sides at pan 0, fading the far side as the pan moves away.
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Pan 0.5 gives left 127 and right 255; pan -1 gives left 255 and right 0.
    auto left = static_cast<Uint8>(255 * std::min(1.0f, 1.0f - pan));
    auto right = static_cast<Uint8>(255 * std::min(1.0f, 1.0f + pan));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
    unsigned int id = nextId_++;
    // 0 is the answer for a sound that did not play, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    return id;
}

void MixerAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void MixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (int i = 0; i < static_cast<int>(channelGain_.size()); ++i) applyVolume(i);
}

int MixerAudioBackend::playingEffectCount() const { return Mix_Playing(-1); }

}  // namespace engine
