/*
 * Owns a uniquely named scratch directory and deletes it with its contents on destruction. An
 * empty _path means that none was made, and _removed that it is gone; in either state write()
 * returns false and read() an empty string.
 */
#include "engine/TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& label) {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) base = "/tmp";
    const std::string pattern = (base / (label + "XXXXXX")).string();
    // mkdtemp() replaces the six X characters in place, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (const char* made = ::mkdtemp(buffer.data())) {
        _path = std::string(made) + "/";
    } else {
        engine::log("TempDir: could not make a directory like %s", pattern.c_str());
    }
}

TempDir::~TempDir() {
    remove();
}

bool TempDir::remove() {
    // Calling again after success returns true without touching the disk; a failed deletion leaves
    // _removed unset, so a later call tries again.
    if (_path.empty() || _removed) return _removed;
    std::error_code error;
    fs::remove_all(_path, error);
    if (error) {
        engine::log("TempDir: could not remove %s: %s", _path.c_str(), error.message().c_str());
        return false;
    }
    _removed = true;
    return true;
}

bool TempDir::write(const std::string& relative, const std::string& bytes) const {
    // After remove() nothing may make the directory again: it would stay.
    if (_path.empty() || _removed) return false;
    const fs::path target = fs::path(_path) / relative;
    std::error_code error;
    // The error is not checked here: without its parent directory the stream cannot open, and the
    // result is false.
    fs::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// A missing file reads the same as an empty one.
std::string TempDir::read(const std::string& relative) const {
    if (_path.empty() || _removed) return "";
    std::ifstream in(fs::path(_path) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
