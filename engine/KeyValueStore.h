#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

// Strings by key that survive a restart. A persisted store lives in one
// file of the writable directory, read once when the store is made and
// replaced whole (atomically) on every change; an in-memory store never
// touches a file. Main thread only.
class KeyValueStore {
public:
    static const char* const kFileName;

    // The program's store, persisted in the writable directory and loaded
    // on first use.
    static KeyValueStore& getInstance();
    // Replaces the program's store by a fresh one: in memory (each test
    // starts empty) or loaded again from the writable directory.
    static void resetInstance(bool inMemory);

    // In memory only.
    KeyValueStore();
    // Persisted as kFileName in the given directory and loaded now; a file
    // that cannot be read back gives an empty store and a log line.
    explicit KeyValueStore(const std::string& directory);

    // Empty when the key is absent.
    std::string getString(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);

    bool isPersistent() const { return !_path.empty(); }
    const std::string& getFilePath() const { return _path; }

private:
    void load();
    void save() const;

    std::string _path;
    std::map<std::string, std::string> _values;
};

}  // namespace engine
