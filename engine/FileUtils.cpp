#include "engine/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) _assetRoot = withSlash(cwd);
    const char* tmp = std::getenv("TMPDIR");
    _writablePath = withSlash(std::string(tmp ? tmp : "/tmp") + "/rkgame-writable");
}

void FileUtils::setAssetRoot(const std::string& dir) {
    _assetRoot = withSlash(dir);
}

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
    if (path.empty()) return {};
    std::ifstream in(fullPathForFilename(path), std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    const std::string tmp = full + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), full.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    return std::remove(fullPathForFilename(path).c_str()) == 0;
}

}  // namespace engine
