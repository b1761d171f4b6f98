#pragma once

#include <tinyxml2.h>

#include <string>

#include "Classes/Utility/RkVectorDataTemplate.h"

// Rows of a list element written by the test, in a document of their own.
template <class Row>
class RkDataRows {
public:
    explicit RkDataRows(const std::string& itemsXml) {
        document.Parse(("<list>" + itemsXml + "</list>").c_str());
        list.loadChilds(document.FirstChildElement());
    }
    Row* at(size_t i) { return list.at(i); }

    tinyxml2::XMLDocument document;
    RkVectorDataTemplate<Row> list;
};
