#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// What the server received, for tests to read: the address, the message
// type the request was taken as (0 when none could be read) and the
// decoded form fields. Kept in memory only and bounded in bytes, oldest
// dropped.
struct LoggedRequest {
    std::string path;
    int type = 0;
    std::vector<std::pair<std::string, std::string>> fields;
    // False when the body could not be read as a form (or was too large).
    bool wellFormed = true;

    const std::string* field(const std::string& name) const;
    // The bytes of text the entry holds.
    size_t byteSize() const;
};

class RequestLog {
public:
    // A bound of 0 keeps nothing.
    explicit RequestLog(size_t byteLimit) : _byteLimit(byteLimit) {}

    // A request larger than the whole bound is kept without its fields.
    void add(LoggedRequest request);
    std::vector<LoggedRequest> snapshot() const;
    // The requests added since the given count of all ever added (those
    // still kept), oldest first; seen becomes the count now.
    std::vector<LoggedRequest> since(size_t& seen) const;
    // Requests of one type, oldest first.
    std::vector<LoggedRequest> ofType(int type) const;
    void clear();
    size_t byteSize() const;

private:
    size_t _byteLimit;
    mutable std::mutex _mutex;
    std::deque<LoggedRequest> _requests;
    size_t _bytes = 0;
    size_t _added = 0;
};
