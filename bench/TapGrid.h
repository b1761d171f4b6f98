#pragma once

#include "engine/Geometry.h"

// Where the tap benchmarks put their panels and the small targets inside
// them: a grid clear of the origin, so a tap at (2, 2) misses every one of
// them and only the bottom-most target at the origin takes it.
namespace tapgrid {

constexpr int kPanels = 40;

// Bottom-left corner of panel p.
inline engine::Vec2 panelOrigin(int p) {
    return engine::Vec2(100.f + static_cast<float>(p % 8) * 120.f,
                        100.f + static_cast<float>(p / 8) * 100.f);
}

// Target i goes into panel i % kPanels, at this place inside it.
inline engine::Vec2 cellOrigin(int i) {
    const int b = i / kPanels;
    return engine::Vec2(static_cast<float>(b % 10) * 10.f, static_cast<float>(b / 10) * 10.f);
}

}  // namespace tapgrid
