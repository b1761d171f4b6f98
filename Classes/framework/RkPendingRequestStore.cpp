/*
 * Holds request texts in one process-wide map whose keys are a tag plus a suffix. remember, urlOf,
 * bodyOf and forget go through setString and getString, so for them empty text and an absent key
 * are the same state. A request counts as pending for as long as its address entry stays in the
 * map.
 */
#include "Classes/framework/RkPendingRequestStore.h"

namespace {
const char* const kUrlSuffix = "_url";
const char* const kDataSuffix = "_data";
}  // namespace

RkPendingRequestStore& RkPendingRequestStore::getStore() {
    static RkPendingRequestStore store;
    return store;
}

void RkPendingRequestStore::setString(const std::string& key, const std::string& value) {
    // Empty text is what an absent key reads as, so it is not kept.
    if (value.empty()) {
        _values.erase(key);
    } else {
        _values[key] = value;
    }
}

std::string RkPendingRequestStore::getString(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? std::string() : it->second;
}

// Tag "7" fills "7_url" and "7_data". Using a tag again overwrites both, and an empty body removes
// the one kept before.
void RkPendingRequestStore::remember(const std::string& tag, const std::string& url,
                                     const std::string& body) {
    setString(tag + kUrlSuffix, url);
    setString(tag + kDataSuffix, body);
}

std::string RkPendingRequestStore::urlOf(const std::string& tag) const {
    return getString(tag + kUrlSuffix);
}

std::string RkPendingRequestStore::bodyOf(const std::string& tag) const {
    return getString(tag + kDataSuffix);
}

void RkPendingRequestStore::forget(const std::string& tag) {
    setString(tag + kUrlSuffix, "");
    setString(tag + kDataSuffix, "");
}

size_t RkPendingRequestStore::pendingCount() const {
    size_t count = 0;
    for (const auto& entry : _values) {
        const std::string& key = entry.first;
        const std::string suffix = kUrlSuffix;
        // The length is tested first because the subtraction is unsigned and would wrap for a key
        // shorter than the suffix.
        if (key.size() >= suffix.size() &&
            key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0) {
            ++count;
        }
    }
    return count;
}

void RkPendingRequestStore::clear() {
    _values.clear();
}
