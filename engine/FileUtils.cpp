/*
 * Resolves app paths and reads, writes, tests and removes files through POSIX calls. Reads,
 * writes, existence tests and removals pass their path through fullPathForFilename, so the asset
 * root set last decides where relative names land. Reading and writing answer with a success flag
 * and an optional reason, which failWith builds from errno when a system call failed. The two
 * directory strings are the only state the calls share.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Reads errno, so it has to run right after the call that failed. The constant false lets a step
// be written as "call or failWith", giving one success flag.
bool failWith(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    char cwd[4096];
    // If getcwd fails the root stays empty, and relative paths then go to the system unchanged.
    if (getcwd(cwd, sizeof cwd)) _assetRoot = withSlash(cwd);
    const char* tmp = std::getenv("TMPDIR");
    // Only the name is built here; setWritablePath is what makes a directory.
    _writablePath = withSlash(std::string(tmp ? tmp : "/tmp") + "/rkgame-writable");
}

void FileUtils::setAssetRoot(const std::string& dir) {
    _assetRoot = withSlash(dir);
}

// Makes the last level only, since mkdir creates no parents. For a directory that already exists
// mkdir fails and changes nothing.
void FileUtils::setWritablePath(const std::string& dir) {
    _writablePath = withSlash(dir);
    ::mkdir(_writablePath.c_str(), 0700);
}

bool FileUtils::isAbsolutePath(const std::string& path) const {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::fullPathForFilename(const std::string& path) const {
    if (path.empty() || isAbsolutePath(path)) return path;
    return _assetRoot + path;
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    struct stat st {};
    return ::stat(fullPathForFilename(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::string text;
    if (!readRegularFile(path, text)) return {};
    return text;
}

bool FileUtils::readRegularFile(const std::string& path, std::string& out, std::string* error,
                                size_t maxBytes) const {
    out.clear();
    if (path.empty()) {
        if (error) *error = "no file named";
        return false;
    }
    const std::string full = fullPathForFilename(path);
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never
    // come.
    int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failWith(error, "cannot open " + full);
    // Inspects the open descriptor and not the path, so the check and the reads concern the same
    // file even if the name is replaced meanwhile.
    struct stat st {};
    bool ok = true;
    if (::fstat(fd, &st) != 0) {
        ok = failWith(error, "cannot inspect " + full);
    } else if (!S_ISREG(st.st_mode)) {
        if (error) *error = full + " is not a regular file";
        ok = false;
    } else if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        if (error) *error = full + " is longer than " + std::to_string(maxBytes) + " bytes";
        ok = false;
    }
    char buffer[64 << 10];
    // The file may grow after fstat, so the limit is checked again for each chunk. out never holds
    // more than maxBytes, so the subtraction cannot wrap: with a limit of 100 and 90 bytes held, a
    // chunk of 10 is taken and one of 11 refused.
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = failWith(error, "cannot read " + full);
        } else if (n == 0) {
            break;
        } else if (static_cast<size_t>(n) > maxBytes - out.size()) {
            if (error) *error = full + " is longer than " + std::to_string(maxBytes) + " bytes";
            ok = false;
        } else {
            out.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path,
                                  std::string* error) const {
    // A relative path lands under the asset root here too; a file for the writable directory needs
    // getWritablePath() in front.
    const std::string full = fullPathForFilename(path);
    const std::string tmp = full + ".tmp";
    const std::string name = baseName(full);
    // A fresh file of our own: whatever stood at the temporary name (a
    // leftover, a FIFO, a link) is not written through.
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return failWith(error, "cannot create " + baseName(tmp));
    bool ok =
        writeAll(fd, data.data(), data.size()) || failWith(error, "cannot write " + baseName(tmp));
    // Syncing comes before the rename, or a crash could leave the final name on contents not yet
    // stored.
    ok = ok && (::fsync(fd) == 0 || failWith(error, "cannot sync " + baseName(tmp)));
    // close stands on the left so that the descriptor is released even after an earlier step
    // failed.
    ok = (::close(fd) == 0 || failWith(error, "cannot close " + baseName(tmp))) && ok;
    ok = ok && (std::rename(tmp.c_str(), full.c_str()) == 0 ||
                failWith(error, "cannot put " + name + " in place"));
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

std::string FileUtils::baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FileUtils::writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure, or the loop could repeat without progress.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    return std::remove(fullPathForFilename(path).c_str()) == 0;
}

}  // namespace engine
