#pragma once

#include "engine/Action.h"
#include "engine/LayoutLoader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The animation of a layout file: named clips (frame ranges) played on a
// node tree at the file's frame rate. Run it on a node with runAction; its
// tracks bind to that node's subtree by node name (the first match
// depth-first), so a file can drive another file's tree and unknown names
// are ignored. The clock, the frame numbers and the last-frame callback are
// what callers rely on; tracks only move properties.
class Timeline : public Action {
public:
    // A missing or damaged file is logged and gives a timeline without clips.
    static Timeline* create(const std::string& file);
    static Timeline* createWithData(const TimelineData& data);

    bool hasClip(const std::string& name) const { return _data->findClip(name) != nullptr; }
    // Seconds from the clip's first to its last frame; 0 for a missing clip.
    float clipDuration(const std::string& name) const;
    float fps() const { return _data->fps; }

    // A missing clip is logged and plays nothing (no callback either).
    void play(const std::string& clip, bool loop);
    // Plays frames start..end (clamped so that end >= start).
    void playRange(int start, int end, bool loop);
    // Shows one frame and stays there.
    void gotoFrameAndPause(int frame);
    // Stops playing; the current frame stays.
    void pause();
    bool isPlaying() const { return _playing; }
    bool isLooping() const { return _loop; }
    // The frame on display; after a clip or range ends, its end frame.
    int currentFrame() const { return _frame; }
    int startFrame() const { return _start; }
    int endFrame() const { return _end; }

    // The one last-frame slot. It fires when the playing clip reaches its
    // end frame (for a looping clip, at each loop end). It is read before the
    // call, so the callback may clear or replace it or start another clip.
    void setLastFrameCallback(std::function<void()> fn) { _lastFrame = std::move(fn); }
    void clearLastFrameCallback() { _lastFrame = nullptr; }
    bool hasLastFrameCallback() const { return static_cast<bool>(_lastFrame); }

    // Plays the clip once with `then` in the last-frame slot. Without the
    // clip (or without a timeline) `then` runs at once and nothing is
    // logged, so an opening or closing that has no animation still ends.
    static void playOnceThen(Timeline* timeline, const std::string& clip,
                             std::function<void()> then);

    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    explicit Timeline(std::shared_ptr<const TimelineData> data) : _data(std::move(data)) {}
    void begin(int start, int end, bool loop);
    void apply();

    // Shared with the parsed file, so that making a timeline copies nothing.
    std::shared_ptr<const TimelineData> _data;
    std::function<void()> _lastFrame;
    int _start = 0;
    int _end = 0;
    int _frame = 0;
    double _elapsed = 0.0;
    bool _playing = false;
    bool _loop = false;
};

}  // namespace engine
