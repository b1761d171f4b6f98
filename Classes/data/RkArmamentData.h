/*
 * Gives access to the armament rows and to the levels their figures earn. Callers get the table
 * through the static getter, then look up a row by name or pass a figure to a level method; the
 * records themselves use the level methods for their badges.
 */
#pragma once

#include <string>

#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkArmamentBase.h"
#include "Classes/data/RkAttLevelTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataTableInstance.h"

// "xml/weapon.xml": hand weapons, guns, tanks and the weapon level tables.
class RkArmamentData : public RkDataBase {
public:
    static RkArmamentData* getRkArmamentData() {
        return RkDataTableInstance<RkArmamentData>::get();
    }
    static void destroyRkArmamentData() { RkDataTableInstance<RkArmamentData>::destroy(); }

    bool init() override;

    // The first row whose name begins with name; null for an empty name.
    RkWeaponTemplate* getWeapon(const std::string& name) const;
    // The prefix rule holds here too: a shortened name can match several rows and gives the
    // earliest, so pass the full name when one certain row is meant.
    RkGunneryTemplate* getGunnery(const std::string& name) const;
    RkTankTemplate* getTank(const std::string& name) const;

    // An empty level table gives 1, and a figure past the last row gives that row's level plus
    // one.
    int getWeaponAttLevel(int att) const;
    int getWeaponAttRangeLevel(int range) const;
    int getWeaponHitLevel(int hit) const;
    int getWeaponWeightLevel(float weight) const;

    const RkVectorDataTemplate<RkWeaponTemplate>& getWeapons() const { return _weapons; }
    const RkVectorDataTemplate<RkGunneryTemplate>& getGunnerys() const { return _gunnerys; }
    const RkVectorDataTemplate<RkTankTemplate>& getTanks() const { return _tanks; }

private:
    // The constructor is private, so the instance holder needs this to build the table.
    friend class RkDataTableInstance<RkArmamentData>;
    RkArmamentData();

    RkVectorDataTemplate<RkWeaponTemplate> _weapons;
    RkVectorDataTemplate<RkGunneryTemplate> _gunnerys;
    RkVectorDataTemplate<RkTankTemplate> _tanks;
    // Row order matters in the three level lists, because a lookup stops at the first row that
    // fits.
    RkVectorDataTemplate<RkAttLevelTemplate> _attLevel;
    RkVectorDataTemplate<RkAttLevelTemplate> _attRangeLevel;
    RkVectorDataTemplate<RkAttLevelTemplate> _hitLevel;
};
