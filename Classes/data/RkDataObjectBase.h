#pragma once

#include <tinyxml2.h>

#include "engine/Ref.h"

// One data row over one XML element. The row never owns its element (the
// document does); init() binds the row's properties to the element.
class RkDataObjectBase : public engine::Ref {
public:
    RkDataObjectBase() = default;
    ~RkDataObjectBase() override = default;

    virtual tinyxml2::XMLElement* getXmlRoot() const { return _root; }
    virtual void setXmlRoot(tinyxml2::XMLElement* element) { _root = element; }
    virtual bool init() { return true; }

    // Attaches the row to an existing element; the caller runs init() next.
    void parseByXML(tinyxml2::XMLElement* element) { setXmlRoot(element); }
    // Makes a new element named tag in document, attaches the row to it and
    // appends it last under parent (under the document when parent is null).
    void parseByXML(tinyxml2::XMLElement* parent, tinyxml2::XMLDocument* document, const char* tag);
    void addAttribute(const char* name, const char* value);

    // The child element named tag of parent, appended empty when missing.
    static tinyxml2::XMLElement* createNode(tinyxml2::XMLElement* parent,
                                            tinyxml2::XMLDocument* document, const char* tag);

private:
    tinyxml2::XMLElement* _root = nullptr;
};
