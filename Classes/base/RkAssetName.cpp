/*
 * Tests picture names character by character and step by step, and gives the caller's fallback for
 * a refused one. The fallback itself is not tested.
 */
#include "Classes/base/RkAssetName.h"

#include "engine/Log.h"

namespace {
const char kImageFolder[] = "image/";

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/';
}
}  // namespace

bool RkAssetName::isPlainImageName(const std::string& name) {
    const size_t prefix = sizeof(kImageFolder) - 1;
    if (name.size() <= prefix || name.compare(0, prefix, kImageFolder) != 0) return false;
    if (name.find("..") != std::string::npos) return false;
    size_t stepStart = 0;
    // Runs one past the last character so that the final step is tested like the others:
    // "image/a/" leaves an empty step there and is refused.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isNameChar(name[i])) return false;
        if (i == name.size() || name[i] == '/') {
            const std::string step = name.substr(stepStart, i - stepStart);
            if (step.empty() || step == ".") return false;
            stepStart = i + 1;
        }
    }
    return true;
}

std::string RkAssetName::imageOr(const std::string& name, const std::string& fallback) {
    if (isPlainImageName(name)) return name;
    engine::log("picture \"%s\" is not a plain image name; \"%s\" is shown", name.c_str(),
                fallback.c_str());
    return fallback;
}
