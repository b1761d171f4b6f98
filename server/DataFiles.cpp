/*
 * Lists the XML files directly inside one directory with their MD5 and root version, and hands out
 * the text of one by name. Both ways in use the same name test, so a name the list would leave out
 * is not read either. Nothing is cached, so each call goes back to the disk.
 */
#include "server/DataFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <tinyxml2.h>

#include "Classes/Utility/RkMD5.h"
#include "server/JsonText.h"

namespace {

bool isDataFileName(const std::string& name) {
    // A slash, a backslash or a leading dot would let a name reach outside the directory or at
    // hidden files, and a NUL would cut the path short in C calls. "a.xml" passes; ".xml",
    // "../a.xml" and "A.XML" do not.
    const std::string suffix = ".xml";
    return name.size() > suffix.size() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos &&
           name[0] != '.' && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int rootVersion(const std::string& path) {
    tinyxml2::XMLDocument doc;
    // A file that does not parse, or has no usable version, counts as version 0 and is still
    // listed.
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return 0;
    const tinyxml2::XMLElement* root = doc.RootElement();
    return root == nullptr ? 0 : root->IntAttribute("version", 0);
}

}  // namespace

std::vector<DataFiles::Entry> DataFiles::list() const {
    std::vector<Entry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(_dir, error);
    if (error) return entries;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::string name = it->path().filename().string();
        if (!isDataFileName(name) || !it->is_regular_file(error)) continue;
        std::string path = it->path().string();
        entries.push_back(Entry{name, CMD5Checksum::GetMD5(path), rootVersion(path)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

std::string DataFiles::listJson() const {
    std::string out = "[";
    for (const Entry& entry : list()) {
        // A length of 1 means only "[" is there, so the first entry gets no comma.
        if (out.size() > 1) out += ",";
        out += "{\"xmlName\":" + json_text::quote(entry.name) +
               ",\"md5\":" + json_text::quote(entry.md5) +
               ",\"version\":" + std::to_string(entry.version) + "}";
    }
    return out + "]";
}

std::optional<std::string> DataFiles::content(const std::string& name) const {
    if (!isDataFileName(name)) return std::nullopt;
    std::error_code error;
    std::filesystem::path path = std::filesystem::path(_dir) / name;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
