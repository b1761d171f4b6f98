#pragma once

#include <string>

#include "engine/Geometry.h"

// The "X,Y" points of the headless program's inputs and play scripts.
class RkPointText {
public:
    // Two numbers split by the first comma, each whole but for blanks
    // around it; out holds what was read so far when the text is refused.
    static bool read(const std::string& text, engine::Vec2& out);
};
