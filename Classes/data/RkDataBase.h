#pragma once

#include <tinyxml2.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkString.h"
#include "engine/Ref.h"

// One XML data file held in memory for the whole run. A table derives from
// it, sets its path, and binds its rows to the root in init(). A missing or
// malformed file is logged once ("file load error! ...") and leaves a
// document without root; every lookup then gives null, 0 or empty text.
class RkDataBase : public engine::Ref {
public:
    RkDataBase();
    ~RkDataBase() override;

    virtual tinyxml2::XMLElement* getXmlRoot() const { return _root; }
    virtual void setXmlRoot(tinyxml2::XMLElement* element) { _root = element; }
    virtual const RkString& getFilePath() const { return _filePath; }
    virtual void setFilePath(const RkString& path) { _filePath = path; }
    virtual bool init() { return true; }

    // Reads path through the engine's files (relative to the assets) and
    // keeps the parsed document; true when it parsed. Does not call init().
    bool loadData(const std::string& path);
    // Picks the writable copy of name when there is one, else "xml/" + name,
    // and records that file's MD5. The caller loads getFilePath() next.
    void loadFile(const std::string& name);
    // loadFile of the recorded name, then loadData; rows are bound by the
    // caller. The replaced document is kept, so rows still bound to it stay
    // valid until they are bound anew.
    bool reloadFile();
    // Frees the documents that later loads replaced; the caller has bound
    // every row to the current document first.
    void releaseReplacedDocuments() { _replaced.clear(); }
    size_t getReplacedDocumentCount() const { return _replaced.size(); }

    tinyxml2::XMLElement* findChildByTag(const char* tag) const;
    tinyxml2::XMLDocument* getDocument() const { return _document.get(); }
    const std::string& getVersion() const { return _version; }
    const std::string& getMd5() const { return _md5; }
    const std::string& getFileName() const { return _fileName; }
    // When set (and kept alive by the caller), loadData raises
    // RkAutoDataEvent<tinyxml2::XMLDocument*> on it.
    void setDocumentEventSource(RkEventHandlerBase* source) { _documentEvent = source; }

    static tinyxml2::XMLElement* FindXmlChildByTag(const tinyxml2::XMLElement* element,
                                                   const char* tag);
    static std::string getNodeAttOfString(const tinyxml2::XMLElement* element, const char* name);
    // The leading number of the text ("12ab" 12, " 7" 7, "-3" -3); 0 when
    // empty, absent or not a number.
    static int getNodeAttOfInt(const tinyxml2::XMLElement* element, const char* name);
    static float getNodeAttOfFloat(const tinyxml2::XMLElement* element, const char* name);
    static tinyxml2::XMLElement* FindXmlChildByValue(const tinyxml2::XMLElement* element,
                                                     const char* attribute, const char* value);
    // Calls target's handler with each child element until it returns false.
    template <class T>
    static void IterationXmlChild(const tinyxml2::XMLElement* element, T* target,
                                  bool (T::*handler)(tinyxml2::XMLElement*)) {
        if (!element || !target || !handler) return;
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            if (!(target->*handler)(const_cast<tinyxml2::XMLElement*>(child))) return;
        }
    }

private:
    tinyxml2::XMLElement* _root = nullptr;
    RkEventHandlerBase* _documentEvent = nullptr;
    std::unique_ptr<tinyxml2::XMLDocument> _document;
    std::vector<std::unique_ptr<tinyxml2::XMLDocument>> _replaced;
    std::string _version;
    std::string _md5;
    std::string _fileName;
    RkString _filePath;
};
