/*
 * Binds a lock row's fields to its XML attributes and loads the rows from the "modules" element of
 * the table.
 */
#include "Classes/data/RkModuelData.h"

bool RkModuelItem::init() {
    id.bind(getXmlRoot(), "id");
    parent_id.bind(getXmlRoot(), "parent_id");
    desc.bind(getXmlRoot(), "desc");
    unlock_desc.bind(getXmlRoot(), "unlock_desc");
    return true;
}

RkModuelData::RkModuelData() {
    setFilePath(RkString("xml/module.xml"));
}

bool RkModuelData::init() {
    _modules.loadChilds(findChildByTag("modules"));
    return true;
}
