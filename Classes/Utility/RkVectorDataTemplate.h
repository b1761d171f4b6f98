#pragma once

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkXmlValueCodec.h"

// The data rows over the child elements of one element. T is a row class
// (derived from RkDataObjectBase) made with new; the list holds one
// reference to each row. getByName needs a text property `name` on T, and
// getById an int property `id`.
template <class T>
class RkVectorDataTemplate {
public:
    RkVectorDataTemplate() = default;
    RkVectorDataTemplate(const RkVectorDataTemplate&) = delete;
    RkVectorDataTemplate& operator=(const RkVectorDataTemplate&) = delete;
    // The list owns its rows, so they go with it.
    ~RkVectorDataTemplate() { clear(); }

    // One row per child element, in document order; earlier rows go.
    void loadChilds(tinyxml2::XMLElement* element) {
        _element.set(element);
        clear();
        if (!element) return;
        for (tinyxml2::XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            T* row = new T();
            row->parseByXML(child);
            row->init();
            _rows.push_back(row);
        }
    }

    // Takes over the caller's reference to row and puts its element last
    // under the list's element.
    void add(T* row) {
        if (!row) return;
        _rows.push_back(row);
        tinyxml2::XMLElement* parent = _element.value;
        if (parent && row->getXmlRoot()) parent->InsertEndChild(row->getXmlRoot());
        RkAutoDataEvent<T*> event(row);
        _added.raiseEvent(&event);
    }

    // The removed event still sees a live row; the row's element stays in
    // the document, so it is saved with it.
    void remove(T* row) {
        auto found = std::find(_rows.begin(), _rows.end(), row);
        if (found == _rows.end()) return;
        _rows.erase(found);
        RkAutoDataEvent<T*> event(row);
        _removed.raiseEvent(&event);
        row->release();
    }

    void clear() {
        std::vector<T*> rows;
        rows.swap(_rows);
        for (T* row : rows) row->release();
    }

    T* getByName(const std::string& name) const {
        for (T* row : _rows) {
            if (name == row->name.getCString()) return row;
        }
        return nullptr;
    }

    T* getById(int id) const {
        for (T* row : _rows) {
            if (row->id.get() == id) return row;
        }
        return nullptr;
    }

    // Prefix rules on both sides: the first attribute whose name begins with
    // attr is the one compared, and its value need only begin with text.
    T* getByAttNameAndValue(const std::string& attr, const std::string& text) const {
        for (T* row : _rows) {
            const tinyxml2::XMLAttribute* hit = hitItem(row->getXmlRoot(), attr);
            if (hit && std::strncmp(hit->Value(), text.c_str(), text.size()) == 0) return row;
        }
        return nullptr;
    }

    T* getByAttNameAndValue(const std::string& attr, int number) const {
        for (T* row : _rows) {
            if (hitItem(row->getXmlRoot(), attr, number)) return row;
        }
        return nullptr;
    }

    static bool hitItem(const tinyxml2::XMLElement* element, const std::string& attr, int number) {
        const tinyxml2::XMLAttribute* hit = hitItem(element, attr);
        return hit && RkXmlValue::parseInt(hit->Value()) == number;
    }

    const std::vector<T*>& getRows() const { return _rows; }
    // Reorders the rows (not their elements) by a less-than of two rows.
    template <class Less>
    void sortRows(Less less) {
        std::sort(_rows.begin(), _rows.end(), less);
    }
    size_t size() const { return _rows.size(); }
    bool empty() const { return _rows.empty(); }
    T* at(size_t index) const { return index < _rows.size() ? _rows[index] : nullptr; }

    tinyxml2::XMLElement* getXmlElement() const { return _element.value; }
    // Where setting the parent element is raised; the owner keeps it alive.
    void setElementEventSource(RkEventHandlerBase* source) { _element.source = source; }
    RkEventHandlerBase& getAddedEvent() { return _added; }
    RkEventHandlerBase& getRemovedEvent() { return _removed; }

private:
    static const tinyxml2::XMLAttribute* hitItem(const tinyxml2::XMLElement* element,
                                                 const std::string& attr) {
        if (!element) return nullptr;
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
            if (std::strncmp(a->Name(), attr.c_str(), attr.size()) == 0) return a;
        }
        return nullptr;
    }

    RkDataPropertyDefaultTemplate<tinyxml2::XMLElement*> _element;
    RkEventHandlerBase _added;
    RkEventHandlerBase _removed;
    std::vector<T*> _rows;
};
