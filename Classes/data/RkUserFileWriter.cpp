#include "Classes/data/RkUserFileWriter.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

bool RkUserFileWriter::save(tinyxml2::XMLDocument& document, const std::string& path) {
    tinyxml2::XMLPrinter printer(nullptr, false);
    document.Print(&printer);
    // CStrSize counts the terminating zero.
    const std::string text(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
    if (!engine::FileUtils::getInstance().writeStringToFile(text, path)) {
        engine::log("file save error! %d ",
                    static_cast<int>(tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED));
        return false;
    }
    return true;
}
