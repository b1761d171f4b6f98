/*
 * Binds the common fields of weapons, guns and tanks to their XML attributes and turns some of
 * them into badge levels. The shared init covers what all kinds have, and each template's init
 * then adds the extra loaders its kind needs. Levels are not stored: each call passes the current
 * figure to the weapon tables, so a changed field shows in the next answer.
 */
#include "Classes/data/RkArmamentBase.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkDataBase.h"

bool RkArmamentBase::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    name.bind(e, "name");
    lock_id.bind(e, "lock_id");
    icon.bind(e, "icon");
    type.bind(e, "type");
    hp.bind(e, "hp");
    def.bind(e, "def");
    speed.bind(e, "speed");
    dodge.bind(e, "dodge");
    att.bind(e, "att");
    att_speed.bind(e, "att_speed");
    att_music.bind(e, "att_music");
    hit.bind(e, "hit");
    att_angle.bind(e, "att_angle");
    oil.bind(e, "oil");
    ammos.bind(e, "ammos");
    biography_url.bind(e, "biography_url");
    time.bind(e, "time");
    suppress.bind(e, "suppress");
    suppress_time.bind(e, "suppress_time");
    ammos_frame_count.bind(e, "ammos_frame_count");
    ammos_num.bind(e, "ammos_num");
    penetrate.bind(e, "penetrate");
    damping_factor.bind(e, "damping_factor");
    firing_mode.bind(e, "firing_mode");
    return true;
}

// Kept out of the shared init because hand weapons do not load a crew size.
void RkArmamentBase::loadByFactory() {
    peoples.bind(getXmlRoot(), "peoples");
}

// The template inits below do not call this, so an owned record has to call it in addition to
// init.
void RkArmamentBase::loadByUser() {
    id.bind(getXmlRoot(), "id");
}

void RkArmamentBase::loadByTemplateData() {
    // Both lists are read from child elements of this row, not from its attributes.
    unlock.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "unlock"));
    shopping.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "shopping"));
}

int RkArmamentBase::getAttLevel() const {
    return RkArmamentData::getRkArmamentData()->getWeaponAttLevel(att.get());
}

int RkArmamentBase::getAttRangeLevel() const {
    return RkArmamentData::getRkArmamentData()->getWeaponAttRangeLevel(att_angle.get());
}

int RkArmamentBase::getHitLevel() const {
    return RkArmamentData::getRkArmamentData()->getWeaponHitLevel(hit.get());
}

int RkArmamentBase::getWeightLevel() const {
    // The figure passed as the weight is the "speed" field.
    return RkArmamentData::getRkArmamentData()->getWeaponWeightLevel(speed.get());
}

void RkArmamentBase::playEffect() const {
    RkUtility::playEffect(att_music.getString(), false);
}

bool RkWeaponTemplate::init() {
    // The base init is called by hand because the override replaces it; without it the common
    // fields would stay unbound.
    RkArmamentBase::init();
    loadByTemplateData();
    return true;
}

bool RkWeaponTemplate::isHeavyWeaponSoldier() const {
    int kind = type.get();
    // Both ends count: 101 and 200 are heavy, 100 and 201 are not.
    return kind >= 101 && kind <= 200;
}

bool RkGunneryTemplate::init() {
    RkArmamentBase::init();
    loadByFactory();
    loadByTemplateData();
    return true;
}

bool RkTankTemplate::init() {
    RkArmamentBase::init();
    loadByFactory();
    loadByTemplateData();
    return true;
}
