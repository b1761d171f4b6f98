#pragma once

namespace engine {
class Node;
}

// Tab contents of a gift dialog, children of one panel: the shown one at
// the panel's origin. Changing tabs slides the outgoing content out and the
// incoming one in, vertically by the panel's height over 0.6 s with an
// exponential ease-out: upwards for a tab further on, downwards for one
// before it. The first content is placed without moving.
class RkGiftTabSlider {
public:
    static constexpr float kSeconds = 0.6f;

    void setPanel(engine::Node* panel) { _panel = panel; }
    void show(engine::Node* content, int index);

    int index() const { return _index; }
    engine::Node* current() const { return _current; }

private:
    engine::Node* _panel = nullptr;
    engine::Node* _current = nullptr;
    int _index = -1;
};
