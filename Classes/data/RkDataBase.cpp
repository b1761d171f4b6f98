/*
 * Reads XML files into documents and offers null-tolerant lookups on their elements. For a named
 * file, loadFile() settles the path and checksum, loadData() parses and sets the root, and the
 * caller then binds the rows. Since rows point straight into a document, a replaced one is
 * retained until it is released explicitly.
 */
#include "Classes/data/RkDataBase.h"

#include <cstring>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkMD5.h"
#include "Classes/Utility/RkXmlValueCodec.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

RkDataBase::RkDataBase() = default;
RkDataBase::~RkDataBase() = default;

bool RkDataBase::loadData(const std::string& path) {
    setFilePath(RkString(path));
    std::string text = engine::FileUtils::getInstance().getStringFromFile(path);
    // Destroying the old document here would leave rows that are still bound to it with dangling
    // element pointers.
    if (_document) _replaced.push_back(std::move(_document));
    _document = std::make_unique<tinyxml2::XMLDocument>();
    bool parsed = _document->Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS;
    if (!parsed) engine::log("file load error! %s ", path.c_str());
    // Raised after a failed parse too, and before the root is updated: a handler should use the
    // document it is given, because getXmlRoot() still returns the previous root.
    if (_documentEvent) {
        RkAutoDataEvent<tinyxml2::XMLDocument*> event(_document.get());
        _documentEvent->raiseEvent(&event);
    }
    setXmlRoot(_document->FirstChildElement());
    _version = getNodeAttOfString(getXmlRoot(), "version");
    return parsed;
}

void RkDataBase::loadFile(const std::string& name) {
    _fileName = name;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string writable = files.getWritablePath() + name;
    // The writable copy takes precedence; without one, "a.xml" becomes "xml/a.xml".
    std::string path = files.isFileExist(writable) ? writable : "xml/" + name;
    setFilePath(RkString(path));
    _md5 = CMD5Checksum::GetMD5(path);
}

bool RkDataBase::reloadFile() {
    // The path is chosen afresh, so a writable copy that has appeared since the last load is
    // picked up. loadFile() must have recorded a name before.
    loadFile(_fileName);
    return loadData(getFilePath().getString());
}

tinyxml2::XMLElement* RkDataBase::findChildByTag(const char* tag) const {
    return FindXmlChildByTag(getXmlRoot(), tag);
}

tinyxml2::XMLElement* RkDataBase::FindXmlChildByTag(const tinyxml2::XMLElement* element,
                                                    const char* tag) {
    if (!element || !tag) return nullptr;
    return const_cast<tinyxml2::XMLElement*>(element->FirstChildElement(tag));
}

std::string RkDataBase::getNodeAttOfString(const tinyxml2::XMLElement* element, const char* name) {
    const char* text = RkXmlValue::attributeText(element, name);
    return text ? text : "";
}

int RkDataBase::getNodeAttOfInt(const tinyxml2::XMLElement* element, const char* name) {
    return RkXmlValue::parseInt(RkXmlValue::attributeText(element, name));
}

float RkDataBase::getNodeAttOfFloat(const tinyxml2::XMLElement* element, const char* name) {
    return static_cast<float>(RkXmlValue::parseDouble(RkXmlValue::attributeText(element, name)));
}

// Looks at direct children only and returns the first exact match in document order. Children
// without the attribute are passed over.
tinyxml2::XMLElement* RkDataBase::FindXmlChildByValue(const tinyxml2::XMLElement* element,
                                                      const char* attribute, const char* value) {
    if (!element || !attribute || !value) return nullptr;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        const char* text = child->Attribute(attribute);
        if (text && std::strcmp(text, value) == 0) return const_cast<tinyxml2::XMLElement*>(child);
    }
    return nullptr;
}
