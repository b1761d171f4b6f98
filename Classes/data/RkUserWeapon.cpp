/*
 * Tops up the weapon stock: a name already in the list has its count raised, while a new one gets
 * its own XML element, which is then bound and appended to the list.
 */
#include "Classes/data/RkUserWeapon.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkUserData.h"
#include "engine/Log.h"

bool RkUserWeapon::init() {
    count.bind(getXmlRoot(), "count");
    name.bind(getXmlRoot(), "name");
    _template = RkArmamentData::getRkArmamentData()->getWeapons().getByName(name.getString());
    return true;
}

RkUserWeapon* RkUserWeapon::createRkUserWeapon(const std::string& weaponName, int n) {
    RkUserData* user = RkUserData::getRkUserData();
    if (RkUserWeapon* entry = user->weapons.getByName(weaponName)) {
        entry->count.set(RkUtility::addClamped(entry->count.get(), n));
        return entry;
    }
    tinyxml2::XMLElement* parent = user->weapons.getXmlElement();
    if (!parent) {
        engine::log("user record: no weapons element; %d of %s not kept", n, weaponName.c_str());
        return nullptr;
    }
    auto* entry = new RkUserWeapon();
    entry->parseByXML(parent, user->getDocument(), "weapon");
    entry->getXmlRoot()->SetAttribute("name", weaponName.c_str());
    entry->getXmlRoot()->SetAttribute("count", n);
    // Binding and the exact-name template lookup both read the element, so the two attributes have
    // to be written before this call.
    entry->init();
    user->weapons.add(entry);
    return entry;
}
