/*
 * Fills the weapon, gun, tank and level lists from the sections of one XML file and answers
 * lookups on them. Names go through a shared prefix search, and figures through a walk of the
 * matching level table.
 */
#include "Classes/data/RkArmamentData.h"

#include "Classes/data/RkDataLookup.h"

RkArmamentData::RkArmamentData() {
    setFilePath(RkString("xml/weapon.xml"));
}

bool RkArmamentData::init() {
    _weapons.loadChilds(findChildByTag("weapons"));
    _gunnerys.loadChilds(findChildByTag("gunnerys"));
    _tanks.loadChilds(findChildByTag("tanks"));
    _attLevel.loadChilds(findChildByTag("att_level"));
    _attRangeLevel.loadChilds(findChildByTag("att_range_level"));
    _hitLevel.loadChilds(findChildByTag("hit_level"));
    return true;
}

RkWeaponTemplate* RkArmamentData::getWeapon(const std::string& name) const {
    return RkDataLookup::byNamePrefix(_weapons, name);
}

RkGunneryTemplate* RkArmamentData::getGunnery(const std::string& name) const {
    return RkDataLookup::byNamePrefix(_gunnerys, name);
}

RkTankTemplate* RkArmamentData::getTank(const std::string& name) const {
    return RkDataLookup::byNamePrefix(_tanks, name);
}

int RkArmamentData::getWeaponAttLevel(int att) const {
    // The thresholds are floats, so the whole figure is converted before it is compared.
    return RkAttLevelTemplate::levelReaching(_attLevel, static_cast<float>(att));
}

int RkArmamentData::getWeaponAttRangeLevel(int range) const {
    return RkAttLevelTemplate::levelReaching(_attRangeLevel, static_cast<float>(range));
}

int RkArmamentData::getWeaponHitLevel(int hit) const {
    // This table is walked the other way, by the first threshold at or below the figure, so its
    // values should fall from row to row; a later, higher one would never be reached.
    return RkAttLevelTemplate::levelAtMost(_hitLevel, static_cast<float>(hit));
}

int RkArmamentData::getWeaponWeightLevel(float) const {
    // There is no weight table: the argument is ignored and each weapon gets level 1.
    return 1;
}
