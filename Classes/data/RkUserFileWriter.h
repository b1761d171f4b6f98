#pragma once

#include <tinyxml2.h>

#include <string>

// Writes the player document so that a failure never costs the player the
// file they had: the document goes to a temporary file beside the target,
// which is then renamed over it.
class RkUserFileWriter {
public:
    // True when the whole document is at path. On failure logs
    // "file save error! %d " (the XML library's code) and leaves any earlier
    // file at path as it was.
    static bool save(tinyxml2::XMLDocument& document, const std::string& path);
};
