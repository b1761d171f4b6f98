#include "server/RequestLog.h"

const std::string* LoggedRequest::field(const std::string& name) const {
    for (const auto& entry : fields) {
        if (entry.first == name) return &entry.second;
    }
    return nullptr;
}

void RequestLog::add(LoggedRequest request) {
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.push_back(std::move(request));
    while (_requests.size() > _capacity) _requests.pop_front();
}

std::vector<LoggedRequest> RequestLog::snapshot() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::vector<LoggedRequest>(_requests.begin(), _requests.end());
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
}
