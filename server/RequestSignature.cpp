/*
 * Builds the two kinds of request signature and compares them. The joining order is part of each
 * signature: the user id leads in one, the type in the other.
 */
#include "server/RequestSignature.h"

#include <sodium.h>

#include "Classes/Utility/RkMD5.h"

namespace request_signature {

std::string forGameMessage(const std::string& userId, const std::string& type,
                           const std::string& signingValue, const std::string& time) {
    return RkMD5(userId + type + signingValue + time).toString();
}

std::string forAccount(const std::string& type, const std::string& userId,
                       const std::string& passwordHash, const std::string& time) {
    return RkMD5(type + userId + passwordHash + time).toString();
}

bool matches(const std::string& expected, const std::string& received) {
    // sodium_memcmp reads the same number of bytes from both sides, so the lengths must agree
    // first.
    if (expected.size() != received.size()) return false;
    return sodium_memcmp(expected.data(), received.data(), expected.size()) == 0;
}

}  // namespace request_signature
