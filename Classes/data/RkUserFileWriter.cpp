#include "Classes/data/RkUserFileWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include "Classes/Utility/RkXmlText.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// A directory at the target would make every later save fail. An empty one
// holds nothing and goes; one with contents is not the game's to delete.
bool clearDirectoryAt(const std::string& path, std::string& cause) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;
    if (::rmdir(path.c_str()) == 0) {
        engine::log("user file: removed the empty directory that stood at %s", path.c_str());
        return true;
    }
    cause = engine::FileUtils::baseName(path) + " is a directory that is not empty";
    return false;
}

}  // namespace

bool RkUserFileWriter::save(tinyxml2::XMLDocument& document, const std::string& path,
                            std::string* cause) {
    tinyxml2::XMLPrinter printer(nullptr, false);
    document.Print(&printer);
    // CStrSize counts the terminating zero.
    const std::string text = RkXmlText::wellFormed(
        std::string(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
    std::string error;
    const std::string full = engine::FileUtils::getInstance().fullPathForFilename(path);
    if (!clearDirectoryAt(full, error) ||
        !engine::FileUtils::getInstance().writeStringToFile(text, path, &error)) {
        engine::log("file save error! %d ",
                    static_cast<int>(tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED));
        engine::log("user file: %s", error.c_str());
        if (cause) *cause = error;
        return false;
    }
    return true;
}
