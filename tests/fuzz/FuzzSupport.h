#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class RkGameHarness;

// What the fuzz targets share: the input as text, its parts, a game with
// the shipped data tables and no server, and replies handed to the scene
// that waits for them as the HTTP client would hand them.
namespace fuzz {

std::string text(const uint8_t* data, size_t size);

// The input cut at each NUL byte (no reader of ours accepts one inside a
// reply or a data file, so the fuzzer can use it to give a sequence);
// at most maxParts, the last one keeping the rest.
std::vector<std::string> parts(const std::string& input, size_t maxParts);

// Links the shipped data files into the harness's asset root, beside the
// layouts it links itself, so the screens read the real tables.
void linkShippedData(const RkGameHarness& game);

// Points the game at a closed loopback port: whatever a screen sends
// while a target runs goes nowhere (and is dropped by dropRequests()).
void pointAtNowhere();

// Drops every request still under way, without its callback, so what the
// game does next does not depend on how fast a refusal comes back.
void dropRequests();

// The body as a 200 reply to a request of the next scene (a network
// scene) sent to url; false when there is no network scene.
bool deliverReply(const std::string& body, const std::string& url);

// For targets that read the player file: the shipped data set as asset
// root and a writable directory of this process, set up on the first call
// (so the fixed tables load once); each call drops the player store and
// empties the writable directory. Returns the writable directory.
const std::string& freshWritable();

// Every file below dir, relative to it, sorted; links are listed, not
// followed.
std::vector<std::string> filesBelow(const std::string& dir);

}  // namespace fuzz
