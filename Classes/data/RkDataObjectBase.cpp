/*
 * Creates elements inside a given document and attaches rows to them. The document owns the
 * elements, so it must outlive any row that uses them.
 */
#include "Classes/data/RkDataObjectBase.h"

#include "engine/Log.h"

void RkDataObjectBase::parseByXML(tinyxml2::XMLElement* parent, tinyxml2::XMLDocument* document,
                                  const char* tag) {
    if (!document || !tag) {
        engine::log("RkDataObjectBase parseByXML without document for %s", tag ? tag : "");
        return;
    }
    // A new element is not yet linked into the tree. tinyxml2 links nodes of one document only, so
    // parent has to belong to document.
    tinyxml2::XMLElement* element = document->NewElement(tag);
    if (parent) {
        parent->InsertEndChild(element);
    } else {
        document->InsertEndChild(element);
    }
    setXmlRoot(element);
}

void RkDataObjectBase::addAttribute(const char* name, const char* value) {
    tinyxml2::XMLElement* root = getXmlRoot();
    if (!root || !name) return;
    root->SetAttribute(name, value ? value : "");
}

tinyxml2::XMLElement* RkDataObjectBase::createNode(tinyxml2::XMLElement* parent,
                                                   tinyxml2::XMLDocument* document,
                                                   const char* tag) {
    if (!parent || !document || !tag) return nullptr;
    // Reusing the first match lets repeated calls share one element instead of adding duplicates.
    if (tinyxml2::XMLElement* existing = parent->FirstChildElement(tag)) return existing;
    tinyxml2::XMLElement* element = document->NewElement(tag);
    parent->InsertEndChild(element);
    return element;
}
