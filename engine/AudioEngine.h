#pragma once

#include <string>
#include <vector>

namespace engine {

// The game's sound service. The program runs headless, so nothing is
// played: every request is recorded with all of its arguments, and the
// state a player would be in (current music, looping effects still
// sounding) is kept for tests to read. Main thread only.
class AudioEngine {
public:
    enum class MusicState { None, Playing, Paused, Stopped };

    enum class Op {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        PlayEffect,
        StopEffect,
        PreloadEffect
    };

    // One request as the game made it; fields that the request does not
    // carry keep their defaults.
    struct Call {
        Op op = Op::PlayMusic;
        std::string path;
        bool loop = false;
        bool release = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float volume = 0.0f;
        unsigned int id = 0;
    };

    struct ActiveEffect {
        unsigned int id = 0;
        std::string path;
    };

    static AudioEngine& getInstance();

    void playMusic(const std::string& path, bool loop);
    void stopMusic(bool releaseData);
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const { return _musicState == MusicState::Playing; }
    void setMusicVolume(float volume);
    float getMusicVolume() const { return _musicVolume; }

    // Ids count up from 1 and are never reused, also for missing files.
    unsigned int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain);
    void stopEffect(unsigned int id);
    void preloadEffect(const std::string& path);

    const std::vector<Call>& getCalls() const { return _calls; }
    const std::string& getMusicPath() const { return _musicPath; }
    MusicState getMusicState() const { return _musicState; }
    // A looping effect sounds until it is stopped; a one-shot one is over
    // as soon as it starts.
    const std::vector<ActiveEffect>& getActiveLoopingEffects() const { return _looping; }

    // Back to the state of a fresh start (tests).
    void reset();

private:
    AudioEngine();
    void warnIfMissing(const std::string& path) const;
    // Appends a request of kind `op` and hands it back to be filled in.
    Call& record(Op op);

    std::vector<Call> _calls;
    std::string _musicPath;
    MusicState _musicState = MusicState::None;
    float _musicVolume = 1.0f;
    unsigned int _lastEffectId = 0;
    std::vector<ActiveEffect> _looping;
};

}  // namespace engine
