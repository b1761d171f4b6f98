#pragma once

#include <optional>
#include <string>

// Keeps the remembered password so that the stored text is never the
// password as typed: it is sealed (XSalsa20-Poly1305 from libsodium) under a
// random key of this install. The key lives in its own file in the given
// directory, readable by the user only, and is never built into the
// program. A missing, damaged or foreign key, or an entry that does not
// open with it, means that nothing is remembered.
class RkPasswordVault {
public:
    static const char* keyFileName() { return "login.key"; }

    // directory ends in '/' (the writable directory).
    explicit RkPasswordVault(std::string directory);

    // The stored form of password; a new key is made first when none is
    // usable. Empty when no key could be made (then nothing is stored) or
    // when password is empty.
    std::string protect(const std::string& password) const;
    // The password back from its stored form; nothing for an empty entry,
    // a missing or damaged key, or an entry that was not sealed with it.
    std::optional<std::string> unprotect(const std::string& stored) const;

    const std::string& keyPath() const { return _keyPath; }

private:
    bool readKey(unsigned char* key) const;
    bool makeKey(unsigned char* key) const;

    std::string _keyPath;
};
