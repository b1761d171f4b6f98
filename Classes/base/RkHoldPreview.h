#pragma once

#include <string>

// The large picture a unit card shows while a touch on it is held: one image
// (tag 90001) on the running scene, reused while it stays, pulsing as it
// appears and following the finger sideways at a fixed height.
class RkHoldPreview {
public:
    static constexpr int kTag = 90001;
    static constexpr float kDelay = 0.6f;

    // Nothing for an empty picture name; only a plain asset name picks a
    // picture (the names come from the server's tables).
    static void show(const std::string& picture, float touchX);
    static void move(float touchX);
    static void remove();
};
