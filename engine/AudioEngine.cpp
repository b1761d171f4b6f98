/*
 * Records each sound request in _calls and tracks the music state and looping effects that follow
 * from it. The play and preload methods first log a warning for a missing file, then record the
 * request all the same. Music calls move one shared state that pause and resume change only from
 * the matching state, while playEffect() hands out the ids that stopEffect() takes.
 */
#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <algorithm>

namespace engine {

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() = default;

void AudioEngine::warnIfMissing(const std::string& path) const {
    if (!FileUtils::getInstance().isFileExist(path)) log("audio file not found: %s", path.c_str());
}

// The reference points into _calls, so it must be filled in before the next request is recorded:
// growing the vector may move its elements.
AudioEngine::Call& AudioEngine::record(Op op) {
    _calls.emplace_back();
    _calls.back().op = op;
    return _calls.back();
}

void AudioEngine::playMusic(const std::string& path, bool loop) {
    warnIfMissing(path);
    Call& call = record(Op::PlayMusic);
    call.path = path;
    call.loop = loop;
    _musicPath = path;
    _musicState = MusicState::Playing;
}

void AudioEngine::stopMusic(bool releaseData) {
    record(Op::StopMusic).release = releaseData;
    // Stopping before anything has played leaves None, and _musicPath keeps the last path after a
    // stop.
    if (_musicState != MusicState::None) _musicState = MusicState::Stopped;
}

void AudioEngine::pauseMusic() {
    record(Op::PauseMusic);
    if (_musicState == MusicState::Playing) _musicState = MusicState::Paused;
}

void AudioEngine::resumeMusic() {
    record(Op::ResumeMusic);
    // Only paused music resumes; after a stop this is recorded but the state stays Stopped.
    if (_musicState == MusicState::Paused) _musicState = MusicState::Playing;
}

void AudioEngine::setMusicVolume(float volume) {
    record(Op::SetMusicVolume).volume = volume;
    _musicVolume = volume;
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                     float gain) {
    warnIfMissing(path);
    Call& call = record(Op::PlayEffect);
    call.path = path;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.id = ++_lastEffectId;
    if (loop) _looping.push_back({call.id, path});
    return call.id;
}

void AudioEngine::stopEffect(unsigned int id) {
    record(Op::StopEffect).id = id;
    // An id that is unknown or belongs to a one-shot effect matches nothing, so the list stays as
    // it is.
    _looping.erase(std::remove_if(_looping.begin(), _looping.end(),
                                  [id](const ActiveEffect& e) { return e.id == id; }),
                   _looping.end());
}

void AudioEngine::preloadEffect(const std::string& path) {
    warnIfMissing(path);
    record(Op::PreloadEffect).path = path;
}

void AudioEngine::reset() {
    _calls.clear();
    _musicPath.clear();
    _musicState = MusicState::None;
    _musicVolume = 1.0f;
    // Numbering starts again at 1, so ids kept from before a reset can match new effects.
    _lastEffectId = 0;
    _looping.clear();
}

}  // namespace engine
