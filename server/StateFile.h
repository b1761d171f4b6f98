#pragma once

#include <string>

namespace state_file {

// Writes text to path through a temporary file beside it, flushed and then
// renamed over the old file, so a crash leaves the old or the new file
// whole. False (logged) when any step fails; the temporary file is removed.
bool write(const std::string& path, const std::string& text);

}  // namespace state_file
