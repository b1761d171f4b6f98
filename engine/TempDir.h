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
    // on the way; false when the file could not be written or the
    // directory was removed.
    bool write(const std::string& relative, const std::string& bytes) const;
    // The whole file at a relative path; empty when it cannot be read.
    std::string read(const std::string& relative) const;
    // Removes the directory now rather than at destruction, for callers
    // that check it went; true when it is gone (also when already removed).
    bool remove();

private:
    std::string _path;
    bool _removed = false;
};

}  // namespace engine
