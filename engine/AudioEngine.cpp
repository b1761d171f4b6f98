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

void AudioEngine::playMusic(const std::string& path, bool loop) {
    warnIfMissing(path);
    Call call;
    call.op = Op::PlayMusic;
    call.path = path;
    call.loop = loop;
    _calls.push_back(call);
    _musicPath = path;
    _musicState = MusicState::Playing;
}

void AudioEngine::stopMusic(bool releaseData) {
    Call call;
    call.op = Op::StopMusic;
    call.release = releaseData;
    _calls.push_back(call);
    if (_musicState != MusicState::None) _musicState = MusicState::Stopped;
}

void AudioEngine::pauseMusic() {
    Call call;
    call.op = Op::PauseMusic;
    _calls.push_back(call);
    if (_musicState == MusicState::Playing) _musicState = MusicState::Paused;
}

void AudioEngine::resumeMusic() {
    Call call;
    call.op = Op::ResumeMusic;
    _calls.push_back(call);
    if (_musicState == MusicState::Paused) _musicState = MusicState::Playing;
}

void AudioEngine::setMusicVolume(float volume) {
    Call call;
    call.op = Op::SetMusicVolume;
    call.volume = volume;
    _calls.push_back(call);
    _musicVolume = volume;
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                     float gain) {
    warnIfMissing(path);
    Call call;
    call.op = Op::PlayEffect;
    call.path = path;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.id = ++_lastEffectId;
    _calls.push_back(call);
    if (loop) _looping.push_back({call.id, path});
    return call.id;
}

void AudioEngine::stopEffect(unsigned int id) {
    Call call;
    call.op = Op::StopEffect;
    call.id = id;
    _calls.push_back(call);
    _looping.erase(std::remove_if(_looping.begin(), _looping.end(),
                                  [id](const ActiveEffect& e) { return e.id == id; }),
                   _looping.end());
}

void AudioEngine::preloadEffect(const std::string& path) {
    warnIfMissing(path);
    Call call;
    call.op = Op::PreloadEffect;
    call.path = path;
    _calls.push_back(call);
}

void AudioEngine::reset() {
    _calls.clear();
    _musicPath.clear();
    _musicState = MusicState::None;
    _musicVolume = 1.0f;
    _lastEffectId = 0;
    _looping.clear();
}

}  // namespace engine
