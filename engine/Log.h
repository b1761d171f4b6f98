#pragma once

#include <cstdarg>
#include <string>

namespace engine {

// printf-style log line. Output goes to stdout (unless muted) and to an
// in-memory capture that tests read; the text is kept byte for byte.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The printf-style text of format and its arguments, as log() writes it;
// empty when the format cannot be expanded. Leaves args unread.
std::string formatArgs(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

class LogCapture {
public:
    static std::string text();
    static void clear();
    static bool contains(const std::string& fragment);
    // Tests mute stdout to keep their output readable; the capture stays on.
    static void setEchoToStdout(bool echo);
};

}  // namespace engine
