#pragma once

#include <string>

namespace engine {

// Where a program finds the files it ships with, without paths compiled in:
// beside the program or the working directory, or up to three directories
// above either (a program run from its build directory finds the source
// tree's files that way).
class ProgramPaths {
public:
    // The directory of the running program; empty when it cannot be told.
    static std::string programDirectory();
    // The first existing base/relative, trying the program's directory and
    // its parents first, then the working directory and its parents. Empty
    // when none exists; searched then lists every place looked at.
    static std::string find(const std::string& relative, std::string* searched = nullptr);

    static constexpr int kParentsTried = 3;
};

}  // namespace engine
