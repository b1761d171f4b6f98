#include "engine/Timeline.h"

#include "engine/LayoutCache.h"
#include "engine/Log.h"
#include "engine/Node.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

Node* findByName(Node* node, const std::string& name) {
    if (node->name() == name) return node;
    for (Node* child : node->children()) {
        if (Node* found = findByName(child, name)) return found;
    }
    return nullptr;
}

// The value of a track at `frame`: linear between keys, held before the
// first and after the last key. "visible" is a step: the key at or before
// the frame holds.
std::vector<float> valueAt(const TimelineTrack& track, int frame) {
    const TimelineKey* before = &track.keys.front();
    const TimelineKey* after = nullptr;
    for (const auto& k : track.keys) {
        if (k.frame <= frame) {
            before = &k;
        } else {
            after = &k;
            break;
        }
    }
    std::vector<float> a = before->numbers;
    if (track.prop == "visible" || !after || after->frame == before->frame ||
        frame <= before->frame)
        return a;
    const std::vector<float>& b = after->numbers;
    if (b.size() != a.size()) return a;
    // Key frames may lie anywhere in int's range; their distances may not.
    const double t = (double(frame) - before->frame) / (double(after->frame) - before->frame);
    for (size_t i = 0; i < a.size(); ++i) a[i] += (b[i] - a[i]) * static_cast<float>(t);
    return a;
}

void applyTrack(Node* node, const TimelineTrack& track, int frame) {
    if (track.keys.empty()) return;
    std::vector<float> v = valueAt(track, frame);
    if (v.empty()) return;
    const std::string& p = track.prop;
    if (p == "opacity") {
        node->setOpacity(static_cast<uint8_t>(std::lround(std::fmin(255.f, std::fmax(0.f, v[0])))));
    } else if (p == "visible") {
        node->setVisible(v[0] != 0.f);
    } else if (p == "pos" && v.size() >= 2) {
        node->setPosition(v[0], v[1]);
    } else if (p == "scale") {
        node->setScale(v[0], v.size() >= 2 ? v[1] : v[0]);
    } else if (p == "rot") {
        node->setRotation(v[0]);
    }
}

}  // namespace

Timeline* Timeline::create(const std::string& file) {
    std::shared_ptr<const LayoutDesc> desc = LayoutCache::getInstance().description(file);
    auto* t = desc ? new Timeline(std::shared_ptr<const TimelineData>(desc, &desc->timeline))
                   : new Timeline(std::make_shared<const TimelineData>());
    t->autorelease();
    return t;
}

Timeline* Timeline::createWithData(const TimelineData& data) {
    auto copy = std::make_shared<TimelineData>(data);
    // Data made in code may come without the numbers a parsed file carries.
    for (auto& track : copy->tracks) {
        for (auto& key : track.keys) key.numbers = LayoutLoader::parseNumbers(key.value);
    }
    auto* t = new Timeline(std::move(copy));
    t->autorelease();
    return t;
}

float Timeline::clipDuration(const std::string& name) const {
    const TimelineClip* clip = _data->findClip(name);
    return clip ? float(clip->end - clip->start) / _data->fps : 0.f;
}

void Timeline::play(const std::string& clip, bool loop) {
    const TimelineClip* c = _data->findClip(clip);
    if (!c) {
        log("timeline: no clip \"%s\"", clip.c_str());
        return;
    }
    begin(c->start, c->end, loop);
}

void Timeline::playOnceThen(Timeline* timeline, const std::string& clip,
                            std::function<void()> then) {
    if (!timeline || !timeline->hasClip(clip)) {
        if (then) then();
        return;
    }
    timeline->setLastFrameCallback(std::move(then));
    timeline->play(clip, false);
}

void Timeline::playRange(int start, int end, bool loop) {
    begin(start, end < start ? start : end, loop);
}

void Timeline::gotoFrameAndPause(int frame) {
    begin(frame, frame, false);
    _playing = false;
}

void Timeline::pause() {
    _playing = false;
}

void Timeline::begin(int start, int end, bool loop) {
    _start = start;
    _end = end;
    _frame = start;
    _elapsed = 0.0;
    _loop = loop;
    _playing = true;
    apply();
}

void Timeline::start(Node* target) {
    Action::start(target);
    apply();
}

void Timeline::step(float dt) {
    if (!_playing || isStopped()) return;
    _elapsed += dt;
    // The tolerance keeps 1/60 s steps on whole frames at 60 fps.
    int frames = static_cast<int>(std::floor(_elapsed * _data->fps + 1e-6));
    int length = _end - _start;
    if (frames < length) {
        _frame = _start + frames;
        apply();
        return;
    }
    if (_loop) {
        // At most one loop ends per frame, so an empty range cannot spin.
        _elapsed = length > 0 ? std::fmax(0.0, _elapsed - length / double(_data->fps)) : 0.0;
        int into = static_cast<int>(std::floor(_elapsed * _data->fps + 1e-6));
        _frame = length > 0 ? _start + (into < length ? into : 0) : _start;
        if (length > 0 && into >= length) _elapsed = 0.0;
    } else {
        _frame = _end;
        _playing = false;
    }
    apply();
    // Read the slot first: the callback may replace or clear it, start a
    // clip, or remove the node; both stay alive until the call returns.
    std::function<void()> fn = _lastFrame;
    if (!fn) return;
    // Deferred release: a node that removes itself dies at the end of the frame.
    Node* node = target();
    retain();
    if (node) node->retain();
    fn();
    if (node) node->autorelease();
    autorelease();
}

void Timeline::apply() {
    Node* root = target();
    if (!root) return;
    for (const auto& track : _data->tracks) {
        if (Node* node = findByName(root, track.node)) applyTrack(node, track, _frame);
    }
}

}  // namespace engine
