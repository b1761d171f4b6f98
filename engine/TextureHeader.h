#pragma once

#include <istream>
#include <string>

namespace engine {

// Pixel size of a picture read from its file header only, so that a large
// picture costs a few bytes of reading.
struct PictureSize {
    int width = 0;
    int height = 0;
};

enum class PictureHeaderResult { Ok, Unknown, Truncated };

// Reads the size from a PNG (IHDR) or JPEG (first start-of-frame segment)
// stream. Anything else, or a stream that ends early, leaves `out` at 0 x 0.
PictureHeaderResult readPictureSize(std::istream& in, PictureSize& out);

}  // namespace engine
