#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkAttLevelTemplate.h"
#include "Classes/data/RkConsumeLadder.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataTableInstance.h"
#include "Classes/data/RkSoldierBase.h"

// A "supers" row: a hero template.
class RkSuperTemplate : public RkSoldierBase {
public:
    bool init() override;

    // From the number after the last "_" of the name: below 5000 a normal
    // hero (0), up to 9999 an advanced one (1), anything else 2.
    int getSuperType() const;

    RkDataPropertyTemplate<RkStringStruct> weapon_pref;
    RkDataPropertyTemplate<int> weapon_pref_add;
};

// "xml/super.xml": hero templates, recruitment ladders and hero levels.
class RkSuperData : public RkDataBase {
public:
    static RkSuperData* getRkSuperData() { return RkDataTableInstance<RkSuperData>::get(); }
    static void destroyRkSuperData() { RkDataTableInstance<RkSuperData>::destroy(); }

    bool init() override;

    // The first hero whose name begins with name; null for an empty name.
    RkSuperTemplate* getSuper(const std::string& name) const;
    int getAttLevel(int att) const;

    void getSoldiersByType(std::vector<RkSuperTemplate*>& out, int superType) const;
    void getNormalSoldiers(std::vector<RkSuperTemplate*>& out) const { getSoldiersByType(out, 0); }
    void getAdvancedSoldiers(std::vector<RkSuperTemplate*>& out) const {
        getSoldiersByType(out, 1);
    }
    // A new owned hero of a template drawn uniformly from list; nothing for
    // an empty list.
    void randomGetOneSoldier(const std::vector<RkSuperTemplate*>& list) const;
    void randomGetOneNormalSoldier() const;
    void randomGetOneAdvancedSoldier() const;

    const RkVectorDataTemplate<RkSuperTemplate>& getSupers() const { return _supers; }
    const RkVectorDataTemplate<RkConsumeLadder>& getTakeConsume() const { return _takeConsume; }
    const RkVectorDataTemplate<RkConsumeLadder>& getTakeConsumeAdvanced() const {
        return _takeConsumeAdvanced;
    }
    const RkVectorDataTemplate<RkConsumeLadder>& getEasterConsume() const { return _easterConsume; }

    RkDataPropertyTemplate<int> take_max_level;
    RkDataPropertyTemplate<int> take_max_free_count;
    RkDataPropertyTemplate<int> advanced_max_level;
    RkDataPropertyTemplate<int> advanced_max_free_count;
    RkDataPropertyTemplate<int> advanced_hit_probability;
    RkDataPropertyTemplate<int> advanced_max_failure_times;
    RkDataPropertyTemplate<int> easter_max_level;

private:
    friend class RkDataTableInstance<RkSuperData>;
    RkSuperData();

    RkVectorDataTemplate<RkSuperTemplate> _supers;
    RkVectorDataTemplate<RkConsumeLadder> _takeConsume;
    RkVectorDataTemplate<RkConsumeLadder> _takeConsumeAdvanced;
    RkVectorDataTemplate<RkConsumeLadder> _easterConsume;
    RkVectorDataTemplate<RkAttLevelTemplate> _attLevel;
};
