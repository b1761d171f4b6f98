#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkDataTableInstance.h"

class RkMeritTemplate : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> merit_num;
    RkDataPropertyTemplate<RkStringStruct> desc;
};

// The hits a unit needs for a level.
class RkLevelUpTemplate : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> level;
    RkDataPropertyTemplate<int> hit;
};

// A rank title of the player and the experience it needs.
class RkMeritUserLevel : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> level;
    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> value;
};

// A level of suppression under fire and what it takes from a squad.
class RkMeritSuppress : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> level;
    RkDataPropertyTemplate<float> suppress;
    RkDataPropertyTemplate<int> speed;
    RkDataPropertyTemplate<int> att_speed;
    RkDataPropertyTemplate<int> hit_range;
};

// "xml/merit.xml". The level lookups answer level 1 (and no suppression)
// when their list is empty.
class RkMeritData : public RkDataBase {
public:
    static RkMeritData* getRkMeritData() { return RkDataTableInstance<RkMeritData>::get(); }
    static void destroyRkMeritData() { RkDataTableInstance<RkMeritData>::destroy(); }

    bool init() override;

    int getLevelByHit(int hits) const;
    int getHitCountByLevel(int level) const;
    int getSuperLevel(int hits, int kills) const;
    std::string getUserLevelName(int exp) const;
    // out becomes the last row whose threshold x reaches (untouched when
    // none does); true when x reaches the last row's threshold.
    bool getSuppress(float x, RkMeritSuppress*& out) const;

    const RkVectorDataTemplate<RkMeritTemplate>& getMerits() const { return _merits; }
    const RkVectorDataTemplate<RkLevelUpTemplate>& getLevelUps() const { return _levelUps; }
    const RkVectorDataTemplate<RkLevelUpTemplate>& getSuperLevelUps() const {
        return _superLevelUps;
    }
    const RkVectorDataTemplate<RkMeritUserLevel>& getUserLevels() const { return _userLevels; }
    const RkVectorDataTemplate<RkMeritSuppress>& getSuppresses() const { return _suppresses; }

    RkDataPropertyTemplate<int> superHit;
    RkDataPropertyTemplate<int> superKill;
    RkDataPropertyTemplate<int> suppressTime;
    RkDataPropertyTemplate<int> suppressRange;

private:
    friend class RkDataTableInstance<RkMeritData>;
    RkMeritData();

    RkVectorDataTemplate<RkMeritTemplate> _merits;
    RkVectorDataTemplate<RkLevelUpTemplate> _levelUps;
    RkVectorDataTemplate<RkLevelUpTemplate> _superLevelUps;
    RkVectorDataTemplate<RkMeritUserLevel> _userLevels;
    RkVectorDataTemplate<RkMeritSuppress> _suppresses;
};
