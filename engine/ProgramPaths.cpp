/*
 * Finds a file by its relative path, climbing from the program's directory first and then from the
 * working directory. The first existing candidate wins; otherwise the result is empty and the
 * places tried can be reported.
 */
#include "engine/ProgramPaths.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace engine {

std::string ProgramPaths::programDirectory() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the empty result makes find use the working directory alone.
    return error ? std::string() : program.parent_path().string();
}

std::string ProgramPaths::find(const std::string& relative, std::string* searched) {
    std::vector<fs::path> bases;
    std::error_code error;
    const std::string programDir = programDirectory();
    if (!programDir.empty()) bases.emplace_back(programDir);
    fs::path cwd = fs::current_path(error);
    if (!error) bases.push_back(cwd);
    std::vector<std::string> tried;
    for (const fs::path& start : bases) {
        fs::path base = start;
        // Tries the start itself and then up to kParentsTried parents.
        for (int up = 0; up <= kParentsTried; ++up) {
            const std::string candidate = (base / relative).string();
            // The two climbs often meet in shared parents, which are checked and listed once.
            if (std::find(tried.begin(), tried.end(), candidate) == tried.end()) {
                if (fs::exists(candidate, error)) return candidate;
                tried.push_back(candidate);
            }
            // The root is its own parent, so the climb ends there.
            if (!base.has_parent_path() || base.parent_path() == base) break;
            base = base.parent_path();
        }
    }
    if (searched) {
        searched->clear();
        for (const std::string& place : tried) *searched += (searched->empty() ? "" : ", ") + place;
    }
    return std::string();
}

}  // namespace engine
