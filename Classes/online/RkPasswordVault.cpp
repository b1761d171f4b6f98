/*
 * Seals a password into a storable text and opens it again with libsodium's secretbox, under a key
 * kept in a file of its own. Both directions load the key through readKey(), but only protect()
 * falls back to makeKey(), since a new key cannot open an entry sealed earlier. The stored text is
 * the prefix followed by base64 of the nonce, the authentication tag and the ciphertext. Failures
 * come back as an empty string or nullopt, and the object's only state is the key's path.
 */
#include "Classes/online/RkPasswordVault.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// Marks the sealing scheme, so that a later change of scheme can tell old
// entries apart instead of misreading them.
const std::string kPrefix = "v1:";

// The static runs sodium_init() once and keeps its answer, a failure included. The test is >= 0
// because 1 means that the library was already initialised.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The key wiped from memory when it goes out of scope.
struct KeyBuffer {
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    ~KeyBuffer() { sodium_memzero(bytes, sizeof bytes); }
};

}  // namespace

RkPasswordVault::RkPasswordVault(std::string directory)
    : _keyPath(std::move(directory) + keyFileName()) {}

// True only when key was filled from a regular file of exactly the key's length. After false the
// buffer holds no usable key.
bool RkPasswordVault::readKey(unsigned char* key) const {
    // Non-blocking, so that a FIFO in the key's place is refused below
    // instead of waiting for a writer.
    int fd = ::open(_keyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              st.st_size == static_cast<off_t>(crypto_secretbox_KEYBYTES);
    // A key that others may read or that another user owns is not this
    // user's secret any more.
    if (ok && ((st.st_mode & 077) != 0 || st.st_uid != ::getuid())) {
        engine::log("login key %s is readable by others; it is not used", _keyPath.c_str());
        ok = false;
    }
    size_t got = 0;
    // read() may return fewer bytes than asked for, so it is repeated until the key is full. A 0
    // means that the file ended early and counts as failure, so a partial key is not accepted.
    while (ok && got < crypto_secretbox_KEYBYTES) {
        ssize_t n = ::read(fd, key + got, crypto_secretbox_KEYBYTES - got);
        if (n <= 0)
            ok = false;
        else
            got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok) sodium_memzero(key, crypto_secretbox_KEYBYTES);
    return ok;
}

// Writes the new key to a temporary file and renames it over the key path, so that the path does
// not show a half-written key. On success key holds the same bytes as the file. An old file there
// is replaced, and entries sealed under its key no longer open.
bool RkPasswordVault::makeKey(unsigned char* key) const {
    randombytes_buf(key, crypto_secretbox_KEYBYTES);
    const std::string temp = _keyPath + ".tmp";
    ::unlink(temp.c_str());
    // O_EXCL refuses an existing file, which is why a leftover from an interrupted run is unlinked
    // first.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        engine::log("login key %s cannot be written", _keyPath.c_str());
        return false;
    }
    // fsync comes before the rename, so that the final name is not given to data that has yet to
    // reach the disk.
    bool ok = ::fchmod(fd, 0600) == 0 &&
              engine::FileUtils::writeAll(fd, key, crypto_secretbox_KEYBYTES) && ::fsync(fd) == 0;
    // close() stands first in the condition, so the descriptor is closed even when an earlier step
    // failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), _keyPath.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        engine::log("login key %s cannot be written", _keyPath.c_str());
    }
    return ok;
}

std::string RkPasswordVault::protect(const std::string& password) const {
    if (password.empty() || !sodiumReady()) return std::string();
    KeyBuffer key;
    if (!readKey(key.bytes) && !makeKey(key.bytes)) return std::string();

    // Nonce (24 bytes), tag (16) and ciphertext as long as the password: 8 characters give 48
    // bytes, which become 64 base64 characters and 67 with the prefix.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      password.size());
    unsigned char* nonce = sealed.data();
    // A fresh nonce for each call, as secretbox needs under one key; the same password therefore
    // gives a different text each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                          nonce, key.bytes);

    const int variant = sodium_base64_VARIANT_ORIGINAL;
    std::string text(sodium_base64_encoded_len(sealed.size(), variant), '\0');
    sodium_bin2base64(&text[0], text.size(), sealed.data(), sealed.size(), variant);
    text.resize(text.size() - 1);  // the terminating zero
    return kPrefix + text;
}

std::optional<std::string> RkPasswordVault::unprotect(const std::string& stored) const {
    if (stored.empty()) return std::nullopt;
    if (!sodiumReady() || stored.compare(0, kPrefix.size(), kPrefix) != 0) {
        engine::log("remembered password is not in a known form; nothing is remembered");
        return std::nullopt;
    }
    const std::string text = stored.substr(kPrefix.size());
    // Base64 decodes to fewer bytes than it has characters, so the text's size is room enough.
    std::vector<unsigned char> sealed(text.size());
    size_t length = 0;
    // The mark alone decodes to nothing, and the decoder must not be
    // handed an empty buffer.
    if (text.empty() ||
        sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        engine::log("remembered password is damaged; nothing is remembered");
        return std::nullopt;
    }
    KeyBuffer key;
    if (!readKey(key.bytes)) {
        engine::log("login key %s is missing or damaged; nothing is remembered", _keyPath.c_str());
        return std::nullopt;
    }
    // The length check above keeps both subtractions from wrapping: 48 decoded bytes give a
    // cipherLength of 32 and a password of 8.
    const size_t cipherLength = length - crypto_secretbox_NONCEBYTES;
    std::string password(cipherLength - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(&password[0]),
                                   sealed.data() + crypto_secretbox_NONCEBYTES, cipherLength,
                                   sealed.data(), key.bytes) != 0) {
        sodium_memzero(&password[0], password.size());
        engine::log(
            "remembered password does not open with this install's key; nothing is "
            "remembered");
        return std::nullopt;
    }
    return password;
}
