/*
 * Strings are kept in a map and, for a persisted store, mirrored in a text file. Construction with
 * a directory reads the file through parse(), and each setString() writes the whole map back
 * through escape(). An empty _path marks the in-memory store and keeps setString() from saving.
 * The program's store sits in a slot that getInstance() fills on demand and resetInstance()
 * refills.
 */
#include "engine/KeyValueStore.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cstdio>

namespace engine {

const char* const KeyValueStore::kFileName = "keyvalue.store";

namespace {

// The file is a header line, then one "key=value" line per entry with
// '%', '=', CR and LF written as %XX, so any bytes survive.
const char* const kHeader = "rkkv 1";

std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '%' || c == '=' || c == '\n' || c == '\r') {
            char hex[4];
            // An equals sign becomes %3D; the buffer holds those three characters and the
            // terminating zero.
            std::snprintf(hex, sizeof(hex), "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the percent sign: in "a%4" i is 1 and the size 3, so the text is
        // rejected.
        if (i + 2 >= text.size()) return false;
        int hi = hexValue(text[i + 1]);
        int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        // For %3D this is 3 * 16 + 13 = 61, the equals sign.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

bool parse(const std::string& data, std::map<std::string, std::string>& values) {
    size_t pos = data.find('\n');
    // The whole first line must equal the header; an empty file has no newline and fails too.
    if (pos == std::string::npos || data.compare(0, pos, kHeader) != 0) return false;
    ++pos;
    while (pos < data.size()) {
        size_t end = data.find('\n', pos);
        if (end == std::string::npos) return false;  // every entry ends with a newline
        std::string line = data.substr(pos, end - pos);
        pos = end + 1;
        // Split before unescaping, so an equals sign inside a key, stored as %3D, is not taken for
        // the separator.
        size_t eq = line.find('=');
        std::string key;
        std::string value;
        if (eq == std::string::npos || !unescape(line.substr(0, eq), key) ||
            !unescape(line.substr(eq + 1), value))
            return false;
        values[key] = value;
    }
    return true;
}

std::unique_ptr<KeyValueStore>& instanceSlot() {
    static std::unique_ptr<KeyValueStore> slot;
    return slot;
}

}  // namespace

KeyValueStore& KeyValueStore::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<KeyValueStore>(FileUtils::getInstance().getWritablePath());
    return *slot;
}

void KeyValueStore::resetInstance(bool inMemory) {
    // The previous store is destroyed here, so a reference from getInstance() must not be kept
    // across this call.
    instanceSlot() =
        inMemory ? std::make_unique<KeyValueStore>()
                 : std::make_unique<KeyValueStore>(FileUtils::getInstance().getWritablePath());
}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::string& directory) {
    _path = directory;
    // "data" and "data/" lead to the same file path.
    if (!_path.empty() && _path.back() != '/') _path += '/';
    _path += kFileName;
    load();
}

std::string KeyValueStore::getString(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? std::string() : it->second;
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    _values[key] = value;
    if (isPersistent()) save();
}

void KeyValueStore::load() {
    FileUtils& files = FileUtils::getInstance();
    // No file yet, as on a first start, simply means an empty store.
    if (!files.isFileExist(_path)) return;
    std::string data = files.getStringFromFile(_path);
    if (parse(data, _values)) return;
    // parse() may have stored entries before it met the bad line.
    _values.clear();
    // The unreadable file is kept aside rather than overwritten by the
    // next change, so whatever it held can still be looked at.
    const std::string full = files.fullPathForFilename(_path);
    const std::string aside = full + ".damaged";
    bool kept = std::rename(full.c_str(), aside.c_str()) == 0;
    log("key-value store %s is damaged; starting empty%s", _path.c_str(),
        kept ? " (kept as .damaged)" : "");
}

void KeyValueStore::save() const {
    std::string data = kHeader;
    data += '\n';
    // The map iterates in key order, so equal contents give an identical file.
    for (const auto& entry : _values) {
        data += escape(entry.first);
        data += '=';
        data += escape(entry.second);
        data += '\n';
    }
    if (!FileUtils::getInstance().writeStringToFile(data, _path))
        log("key-value store could not write %s", _path.c_str());
}

}  // namespace engine
