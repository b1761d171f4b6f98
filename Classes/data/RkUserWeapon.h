#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkDataObjectBase.h"

class RkWeaponTemplate;

// One entry of the weapon stock (`user`/`weapons`/`weapon`).
class RkUserWeapon : public RkDataObjectBase {
public:
    bool init() override;
    // The weapon row of exactly this name; null when the tables lack it.
    RkWeaponTemplate* getTemplate() const { return _template; }

    // Adds n to the entry named exactly name, or makes that entry.
    static RkUserWeapon* createRkUserWeapon(const std::string& weaponName, int n);

    RkDataPropertyTemplate<int> count;
    RkDataPropertyTemplate<RkStringStruct> name;

private:
    RkWeaponTemplate* _template = nullptr;
};
