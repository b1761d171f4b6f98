#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkConsumeItem.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkUnitAIFactory.h"
#include "Classes/data/RkUserSkill.h"

class RkBatAIBase;
class RkWeaponTemplate;

// The sprite layout of one member of a unit and where it stands.
class RkSoldierRenderValue : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> centre;
    RkDataPropertyTemplate<RkStringStruct> img;
    RkDataPropertyTemplate<RkStringStruct> point;
    RkDataPropertyTemplate<int> obstacle_off;
};

// The common record of a unit: soldier and hero templates, the player's
// squads and heroes, and the units of a defensive layout. Binding the row
// subscribes it to its own "weapon_name", so "type" always follows the
// equipped weapon.
class RkSoldierBase : public RkDataObjectBase {
public:
    ~RkSoldierBase() override;

    bool init() override;
    // Templates: the members' layouts, the price and the unlock needs.
    virtual void loadByData();
    // Owned records: title, squad size, level.
    virtual void loadByUser();
    virtual void onWeaponChange(engine::Ref* event);
    // Equips name and takes the weapons from the player's stock.
    virtual void loadWeapon(const std::string& name);
    virtual void unloadWeapon();
    virtual bool isHeavyWeaponSoldier() const;
    virtual int getAttLevel() const;

    // Rewrites "type" from the equipped weapon: 11 for weapon types 1 and 2,
    // 13 for 101, 14 for 102; any other weapon (or none) keeps it.
    void updateDataType();
    // "hp" plus the equipped weapon's "hp".
    int getMaxHp() const;
    std::string getTypeName() const;
    RkWeaponTemplate* getWeapon() const;

    void bindDataEvent();
    void removeDataEvent();

    // The unit AI for a member of this unit on side (10 is the player's);
    // null, with a log line, for a type without an AI class.
    RkBatAIBase* createBattleAIBase(int side);
    // The AI of an escorted unit.
    RkBatAIBase* createNPCAI(int side);
    // Which AI class a unit of type gets on side; false for a type without one.
    static bool getBattleAIKind(int type, bool leader, int side, RkUnitAIKind& out);

    const std::vector<int>& getMapIds() const { return _mapIds; }

    RkDataPropertyTemplate<RkStringStruct> weapon_name;
    RkDataPropertyTemplate<RkStringStruct> other_weapon_name;
    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<int> id;
    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> lock_id;
    RkDataPropertyTemplate<int> oil;
    RkDataPropertyTemplate<int> peoples;
    RkDataPropertyTemplate<RkStringStruct> icon;
    RkDataPropertyTemplate<int> hp;
    RkDataPropertyTemplate<int> def;
    RkDataPropertyTemplate<float> speed;
    RkDataPropertyTemplate<int> dodge;
    RkDataPropertyTemplate<int> att;
    RkDataPropertyTemplate<int> hit;
    RkDataPropertyTemplate<int> ai_name;
    RkDataPropertyTemplate<int> merit;
    RkDataPropertyTemplate<int> ability_type;
    // Owned records only (loadByUser).
    RkDataPropertyTemplate<RkStringStruct> title;
    RkDataPropertyTemplate<int> peoples_max;
    RkDataPropertyTemplate<int> curr_peoples;
    RkDataPropertyTemplate<int> level;
    RkDataPropertyTemplate<int> toLevel;

    RkVectorDataTemplate<RkUserSkill> skills;
    RkVectorDataTemplate<RkUserSkill> learning_skills;
    // Templates only (loadByData).
    RkVectorDataTemplate<RkSoldierRenderValue> render;
    RkConsumeItem::List shopping;
    RkConsumeItem::List unlock;

    // Set by the squad builder for the first member only while it asks for
    // each member's AI.
    RkDataPropertyDefaultTemplate<bool> leader;

private:
    RkBatAIBase* createAI(RkUnitAIKind kind);

    RkEvent* _weaponEvent = nullptr;
    std::vector<int> _mapIds;
};
