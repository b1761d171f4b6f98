/*
 * Holds recent requests in a queue bounded by the bytes of their text, guarded by one mutex. New
 * entries join at the back, and old ones leave from the front until the running sum _bytes fits
 * the bound again. Readers get copies, which they can use after the lock is released.
 */
#include "server/RequestLog.h"

#include <algorithm>
#include <cstddef>

const std::string* LoggedRequest::field(const std::string& name) const {
    for (const auto& entry : fields) {
        if (entry.first == name) return &entry.second;
    }
    return nullptr;
}

size_t LoggedRequest::byteSize() const {
    size_t bytes = path.size();
    for (const auto& entry : fields) bytes += entry.first.size() + entry.second.size();
    return bytes;
}

void RequestLog::add(LoggedRequest request) {
    if (_byteLimit == 0) return;
    if (request.byteSize() > _byteLimit) {
        // Cut down to fit the bound by itself; otherwise the loop below would drop the new entry
        // too.
        request.fields.clear();
        request.path = request.path.substr(0, _byteLimit);
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _bytes += request.byteSize();
    ++_added;
    _requests.push_back(std::move(request));
    while (_bytes > _byteLimit) {
        _bytes -= _requests.front().byteSize();
        _requests.pop_front();
    }
}

std::vector<LoggedRequest> RequestLog::snapshot() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::vector<LoggedRequest>(_requests.begin(), _requests.end());
}

std::vector<LoggedRequest> RequestLog::since(size_t& seen) const {
    std::lock_guard<std::mutex> lock(_mutex);
    // With 9 added, 5 seen and 3 still kept, this gives 3, not 4. clear leaves _added alone, so a
    // reader's count stays usable.
    const size_t fresh = std::min(_added - seen, _requests.size());
    seen = _added;
    return std::vector<LoggedRequest>(_requests.end() - static_cast<std::ptrdiff_t>(fresh),
                                      _requests.end());
}

std::vector<LoggedRequest> RequestLog::ofType(int type) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<LoggedRequest> out;
    for (const auto& request : _requests) {
        if (request.type == type) out.push_back(request);
    }
    return out;
}

void RequestLog::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.clear();
    _bytes = 0;
}

size_t RequestLog::byteSize() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _bytes;
}
