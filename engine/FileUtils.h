#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Files of the app: a relative path resolves under the asset root (the
// game adds no search paths); the writable directory always ends in '/'.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return _assetRoot; }

    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return _writablePath; }

    bool isAbsolutePath(const std::string& path) const;
    // An absolute path as given; a relative one under the asset root.
    std::string fullPathForFilename(const std::string& path) const;
    bool isFileExist(const std::string& path) const;
    // Empty when the file cannot be read.
    std::string getStringFromFile(const std::string& path) const;
    // The whole of a regular file. Opening never blocks: a FIFO, device or
    // directory in a file's place is refused, like a file longer than
    // maxBytes. False with the reason in error (when given).
    bool readRegularFile(const std::string& path, std::string& out, std::string* error = nullptr,
                         size_t maxBytes = SIZE_MAX) const;
    // Writes to a temporary file beside the target and renames it over the
    // target, so a failed write never leaves a half-written file. On
    // failure error (when given) says which step failed and why, naming the
    // file without its directory.
    bool writeStringToFile(const std::string& data, const std::string& path,
                           std::string* error = nullptr) const;
    bool removeFile(const std::string& path) const;

    // Every byte to an open descriptor, going on after short writes and
    // interruptions; false when the descriptor takes no more.
    static bool writeAll(int fd, const void* data, size_t size);
    // What follows the last '/' of a path: the file's name without its
    // directory.
    static std::string baseName(const std::string& path);

private:
    FileUtils();
    std::string _assetRoot;
    std::string _writablePath;
};

}  // namespace engine
