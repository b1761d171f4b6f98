#pragma once

#include <string>

// The signatures the game puts on its requests, as lower-case hex MD5 of
// the plain (decoded) values joined without separators.
namespace request_signature {

// "send.do": user id, message type, the session's signing value, time.
std::string forGameMessage(const std::string& userId, const std::string& type,
                           const std::string& signingValue, const std::string& time);
// "login.do" and "register.do": type, user id, password hash, time.
std::string forAccount(const std::string& type, const std::string& userId,
                       const std::string& passwordHash, const std::string& time);
// Compares two signatures in time that does not depend on where they differ.
bool matches(const std::string& expected, const std::string& received);

}  // namespace request_signature
