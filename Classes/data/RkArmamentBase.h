#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkConsumeItem.h"
#include "Classes/data/RkDataObjectBase.h"

// The common record of weapons, guns and tanks: the templates of
// "xml/weapon.xml" and the player's owned guns and tanks.
class RkArmamentBase : public RkDataObjectBase {
public:
    bool init() override;

    // Badge levels from the weapon level tables.
    virtual int getAttLevel() const;
    virtual int getAttRangeLevel() const;
    virtual int getHitLevel() const;
    virtual int getWeightLevel() const;

    // Guns and tanks: the crew they need.
    void loadByFactory();
    // Owned records: their id.
    void loadByUser();
    // Templates: the unlock requirements and the price.
    void loadByTemplateData();

    // Plays the shot sound ("att_music") unless effects are switched off.
    void playEffect() const;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> lock_id;
    RkDataPropertyTemplate<RkStringStruct> icon;
    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<int> hp;
    RkDataPropertyTemplate<int> def;
    RkDataPropertyTemplate<float> speed;
    RkDataPropertyTemplate<int> dodge;
    RkDataPropertyTemplate<int> att;
    RkDataPropertyTemplate<float> att_speed;
    RkDataPropertyTemplate<RkStringStruct> att_music;
    RkDataPropertyTemplate<int> hit;
    RkDataPropertyTemplate<int> att_angle;
    RkDataPropertyTemplate<int> oil;
    RkDataPropertyTemplate<int> ammos;
    RkDataPropertyTemplate<RkStringStruct> biography_url;
    RkDataPropertyTemplate<int> time;
    RkDataPropertyTemplate<float> suppress;
    RkDataPropertyTemplate<int> suppress_time;
    RkDataPropertyTemplate<int> ammos_frame_count;
    RkDataPropertyTemplate<int> ammos_num;
    RkDataPropertyTemplate<int> penetrate;
    RkDataPropertyTemplate<float> damping_factor;
    RkDataPropertyTemplate<int> firing_mode;
    RkDataPropertyTemplate<int> peoples;
    RkDataPropertyTemplate<int> id;

    RkConsumeItem::List unlock;
    RkConsumeItem::List shopping;
};

// A "weapons" row: a hand weapon.
class RkWeaponTemplate : public RkArmamentBase {
public:
    bool init() override;
    // Heavy weapons (types 101 to 200) are carried one per squad.
    virtual bool isHeavyWeaponSoldier() const;
};

// A "gunnerys" row.
class RkGunneryTemplate : public RkArmamentBase {
public:
    bool init() override;
};

// A "tanks" row.
class RkTankTemplate : public RkArmamentBase {
public:
    bool init() override;
};
