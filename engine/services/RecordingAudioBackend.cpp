/*
 * Turns each audio call into an AudioCall holding its arguments and a one-line text, then passes
 * it to record(), which feeds both the event log and the call list. Music calls and playEffect
 * also go to the silent base class, which supplies the effect's id; the other calls are only
 * recorded. The query methods filter the call list, so clear() empties their answers too, while
 * lines already in the event log stay.
 */
#include "engine/services/RecordingAudioBackend.h"

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"

namespace engine {

void RecordingAudioBackend::record(AudioCall call) {
    // The text is logged first, because the move on the next line may leave call.text empty.
    recordEvent(call.text);
    calls_.push_back(std::move(call));
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    // The base class gets the call as well, so whatever it tracks about the music follows what was
    // recorded.
    SilentAudioBackend::playBackgroundMusic(file, loop);
    AudioCall call;
    call.name = "playBackgroundMusic";
    call.file = file;
    call.loop = loop;
    call.text = formatString("audio playBackgroundMusic %s loop=%d", file.c_str(), loop ? 1 : 0);
    record(std::move(call));
}

void RecordingAudioBackend::stopBackgroundMusic(bool releaseData) {
    SilentAudioBackend::stopBackgroundMusic(releaseData);
    AudioCall call;
    call.name = "stopBackgroundMusic";
    call.releaseData = releaseData;
    call.text = formatString("audio stopBackgroundMusic release=%d", releaseData ? 1 : 0);
    record(std::move(call));
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    AudioCall call;
    call.name = "setBackgroundMusicVolume";
    call.volume = volume;
    // %g drops trailing zeros: 0.5 is written as "0.5" and 1.0 as "1", which matters to a test
    // comparing whole lines.
    call.text = formatString("audio setBackgroundMusicVolume %g", volume);
    record(std::move(call));
}

void RecordingAudioBackend::preloadEffect(const std::string& file) {
    AudioCall call;
    call.name = "preloadEffect";
    call.file = file;
    call.text = "audio preloadEffect " + file;
    record(std::move(call));
}

// Pitch, pan and gain go into the call but not its text, so two plays differing only in those give
// equal lines.
unsigned int RecordingAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                               float gain) {
    AudioCall call;
    call.name = "playEffect";
    call.file = file;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.text = formatString("audio playEffect %s loop=%d", file.c_str(), loop ? 1 : 0);
    record(std::move(call));
    // The id comes from the silent base class, and the call is already recorded whatever it
    // returns.
    return SilentAudioBackend::playEffect(file, loop, pitch, pan, gain);
}

void RecordingAudioBackend::stopAllEffects() {
    AudioCall call;
    call.name = "stopAllEffects";
    call.text = "audio stopAllEffects";
    record(std::move(call));
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    AudioCall call;
    call.name = "setEffectsVolume";
    call.volume = volume;
    call.text = formatString("audio setEffectsVolume %g", volume);
    record(std::move(call));
}

std::vector<std::string> RecordingAudioBackend::lines() const {
    std::vector<std::string> out;
    for (const auto& c : calls_) out.push_back(c.text);
    return out;
}

// Lists requests, not distinct files: a file played twice appears twice, and whether it exists is
// not checked.
std::vector<std::string> RecordingAudioBackend::playedEffects() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.name == "playEffect") out.push_back(c.file);
    return out;
}

std::vector<std::string> RecordingAudioBackend::preloadedEffects() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.name == "preloadEffect") out.push_back(c.file);
    return out;
}

}  // namespace engine
