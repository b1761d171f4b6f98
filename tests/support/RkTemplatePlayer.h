#pragma once

#include <string>

// The stand-in server's starting player (its player template) logged in
// under id as a login reply brings it: "user.xml" written to the writable
// directory and the player store bound to it. The asset root must hold
// the data tables. False when any step fails.
namespace rktest {
bool loginTemplatePlayer(const std::string& id);
// A file of the stand-in server's fixtures, whole ("" when unreadable).
std::string readFixture(const std::string& name);
}  // namespace rktest
