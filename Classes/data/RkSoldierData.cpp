/*
 * Fills the list of squad templates from the XML table and looks them up by name prefix; each row
 * loads the shared unit fields before its own two.
 */
#include "Classes/data/RkSoldierData.h"

#include "Classes/data/RkDataLookup.h"

bool RkSoldierTemplate::init() {
    RkSoldierBase::init();
    loadByData();
    att_angle.bind(getXmlRoot(), "att_angle");
    ammos.bind(getXmlRoot(), "ammos");
    return true;
}

RkSoldierData::RkSoldierData() {
    setFilePath(RkString("xml/soldier.xml"));
}

bool RkSoldierData::init() {
    _soldiers.loadChilds(findChildByTag("soldiers"));
    return true;
}

RkSoldierTemplate* RkSoldierData::getSoldier(const std::string& name) const {
    return RkDataLookup::byNamePrefix(_soldiers, name);
}
