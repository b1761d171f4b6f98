#pragma once

#include <cstddef>
#include <map>
#include <string>

// The address and body of every request in flight, kept under "<tag>_url"
// and "<tag>_data" until its reply has been handled or a reconnection
// dialog has taken them. Held in memory only: a request body carries the
// session signature and must never reach lasting storage.
class RkPendingRequestStore {
public:
    static RkPendingRequestStore& getStore();

    void setString(const std::string& key, const std::string& value);
    // An absent key reads as empty text.
    std::string getString(const std::string& key) const;

    void remember(const std::string& tag, const std::string& url, const std::string& body);
    std::string urlOf(const std::string& tag) const;
    std::string bodyOf(const std::string& tag) const;
    // Sets both entries of a request to empty text and drops them.
    void forget(const std::string& tag);

    // Requests whose entries are still held (a key counts once per tag).
    size_t pendingCount() const;
    void clear();

private:
    RkPendingRequestStore() = default;
    std::map<std::string, std::string> _values;
};
