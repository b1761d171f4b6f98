/*
 * Expands a printf-style line and, under one mutex, appends it to an in-memory capture and echoes
 * it to stdout. The same mutex guards LogCapture's reads and its echo switch, so lines logged from
 * several threads do not mix.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex g_mutex;
std::string g_capture;
bool g_echo = std::getenv("RK_LOG_QUIET") == nullptr;
// Long-running programs would otherwise grow the capture without bound.
constexpr size_t kCaptureLimit = 4 * 1024 * 1024;
}  // namespace

std::string formatArgs(const char* format, va_list args) {
    va_list sizing;
    va_copy(sizing, args);
    // The first pass only measures: 42 through "%d" gives 2, and the buffer takes 3 with the
    // terminator. Each pass reads its own copy, since vsnprintf uses up the list it is given.
    const int n = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        va_list writing;
        va_copy(writing, args);
        std::vsnprintf(buf.data(), buf.size(), format, writing);
        va_end(writing);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    return text;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatArgs(format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(g_mutex);
    // Checked before appending, so the capture may pass the limit by one line; then the older half
    // goes, possibly cutting a line in two.
    if (g_capture.size() > kCaptureLimit) g_capture.erase(0, g_capture.size() / 2);
    g_capture += line;
    g_capture += '\n';
    if (g_echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

std::string LogCapture::text() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_capture;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_capture.clear();
}

bool LogCapture::contains(const std::string& fragment) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_capture.find(fragment) != std::string::npos;
}

void LogCapture::setEchoToStdout(bool echo) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_echo = echo;
}

}  // namespace engine
