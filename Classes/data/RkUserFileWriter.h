#pragma once

#include <tinyxml2.h>

#include <string>

// Writes the player document so that a failure never costs the player the
// file they had: the document goes to a temporary file beside the target,
// which is then renamed over it. The bytes written are always well-formed
// XML, whatever text the document holds.
class RkUserFileWriter {
public:
    // True when the whole document is at path. An empty directory standing
    // at path (nothing of the game's) is taken away first. On failure logs
    // "file save error! %d " (the XML library's code) and the real cause,
    // gives that cause in cause (when given; it names the file without its
    // directory) and leaves any earlier file at path as it was.
    static bool save(tinyxml2::XMLDocument& document, const std::string& path,
                     std::string* cause = nullptr);
};
