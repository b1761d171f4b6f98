#pragma once

#include <string>

namespace engine {

// A scratch directory under the system's temporary directory that lives as
// long as the object: made fresh (name "<label>XXXXXX", unique per call) and
// removed with everything in it on destruction, so tests and benchmarks
// never leave anything behind in /tmp.
class TempDir {
public:
    explicit TempDir(const std::string& label);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // False when the directory could not be made; path() is empty then.
    bool ok() const { return !_path.empty(); }
    // The directory, ending in '/'.
    const std::string& path() const { return _path; }
    // Writes bytes to a path relative to the directory, making the folders
    // on the way; false when the file could not be written.
    bool write(const std::string& relative, const std::string& bytes) const;
    // The whole file at a relative path; empty when it cannot be read.
    std::string read(const std::string& relative) const;

private:
    std::string _path;
};

}  // namespace engine
