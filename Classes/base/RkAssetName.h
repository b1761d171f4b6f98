#pragma once

#include <string>

// File names that come from the server pick pictures of our own asset set
// only: a relative name under "image/" made of letters, digits, "_", "-",
// "." and "/", with no ".." anywhere and no empty or "." step. Anything else could
// reach outside the assets and is replaced by a fallback picture.
class RkAssetName {
public:
    static bool isPlainImageName(const std::string& name);
    // name when it is a plain image name, else fallback (logged).
    static std::string imageOr(const std::string& name, const std::string& fallback);
};
