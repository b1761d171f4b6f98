/*
 * Keeps at most one fault per message type behind one lock and counts it down as requests take it.
 */
#include "server/FaultPlan.h"

void FaultPlan::set(int type, Fault fault) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (fault.times == 0) {
        _faults.erase(type);
    } else {
        _faults[type] = std::move(fault);
    }
}

void FaultPlan::clear(int type) {
    std::lock_guard<std::mutex> lock(_mutex);
    _faults.erase(type);
}

void FaultPlan::clearAll() {
    std::lock_guard<std::mutex> lock(_mutex);
    _faults.clear();
}

std::optional<Fault> FaultPlan::take(int type) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _faults.find(type);
    if (it == _faults.end()) return std::nullopt;
    Fault fault = it->second;
    // With times 2, the second take erases the entry; a negative count is not decremented and
    // stays until cleared.
    if (it->second.times > 0 && --it->second.times == 0) _faults.erase(it);
    return fault;
}
