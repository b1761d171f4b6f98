/*
 * Replaces a file with new text by writing a copy next to it and renaming that copy only after
 * write, flush and close have all succeeded.
 */
#include "server/StateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace {

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // An interrupted write is retried; a short one moves done forward, and a return of 0 ends
        // the loop instead of spinning for ever.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

namespace state_file {

bool write(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        engine::log("server: cannot write %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    // The flush must come before the rename, or a crash could leave the new name on data that
    // never reached the disk.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close is the left operand so that the descriptor is released even when the write failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        engine::log("server: cannot save %s: %s", path.c_str(), std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace state_file
