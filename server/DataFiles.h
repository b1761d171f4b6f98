#pragma once

#include <optional>
#include <string>
#include <vector>

// The XML data files that the start-up sync brings up to date: every
// "*.xml" directly inside one directory, each with the "version" of its
// root element and the MD5 of its bytes.
class DataFiles {
public:
    struct Entry {
        std::string name;
        std::string md5;
        int version = 0;
    };

    explicit DataFiles(std::string dir) : _dir(std::move(dir)) {}

    const std::string& dir() const { return _dir; }
    // Read afresh on each call, sorted by name, so a test may change files
    // between requests.
    std::vector<Entry> list() const;
    // The JSON array the data-file list message carries.
    std::string listJson() const;
    // The text of a listed file; nothing when the name is not a bare name of
    // an ".xml" file in the directory or the file cannot be read.
    std::optional<std::string> content(const std::string& name) const;

private:
    std::string _dir;
};
