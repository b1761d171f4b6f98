#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <string>

namespace engine {

// A picture as the headless engine knows it: where it came from and its real
// pixel size. Nothing is decoded; a picture that could not be read is 0 x 0.
class Texture : public Ref {
public:
    Texture(std::string path, int pixelsWide, int pixelsHigh)
        : _path(std::move(path)), _pixelsWide(pixelsWide), _pixelsHigh(pixelsHigh) {}

    const std::string& getPath() const { return _path; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size pixelSize() const {
        return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
    }
    bool isEmpty() const { return _pixelsWide == 0 || _pixelsHigh == 0; }

private:
    std::string _path;
    int _pixelsWide;
    int _pixelsHigh;
};

}  // namespace engine
