/*
 * Scans the weapon table row by row; the first row with exactly that name wins, an empty name
 * finds none.
 */
#include "Classes/base/RkWeaponByName.h"

#include "Classes/data/RkArmamentData.h"

RkWeaponTemplate* rkWeaponByExactName(const std::string& name) {
    if (name.empty()) return nullptr;
    for (RkWeaponTemplate* weapon : RkArmamentData::getRkArmamentData()->getWeapons().getRows()) {
        if (weapon->name.getString() == name) return weapon;
    }
    return nullptr;
}
