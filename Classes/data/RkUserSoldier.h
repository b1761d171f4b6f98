#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkSoldierBase.h"

class RkSoldierTemplate;
class RkSuperTemplate;
class RkUserSkill;

// What an owned hero and an owned squad share: the deployment id, the six
// stat offsets, merit earned and the played flag. `title` is the unit's
// template name, `name` its own name.
class RkUserSoldierBase : public RkSoldierBase {
public:
    bool init() override;
    int getAttLevel() const override;

    // Whether a learned skill has exactly this name.
    bool isHaveSkill(const std::string& skillName) const;
    void addSkill(RkUserSkill* skill);
    void removeSkill(RkUserSkill* skill);

    // A + A*D/100 + H in whole numbers, with the weapon row's att, def and
    // hit added (a missing weapon row adds nothing).
    int getTotalAtt() const;
    int getHp() const;
    int getDef() const;
    int getDodge() const;
    int getAtt() const;
    int getHit() const;
    float getSpeed() const;

    // False when the tables have no template of the unit's `title`.
    bool hasTemplate() const { return _hasTemplate; }

    // Deployment id shared with a line-up copy; -1 outside a line-up.
    int tempId = -1;
    // Set by the battle side panel for a unit it sent into the battle.
    int played = 0;

    RkDataPropertyTemplate<int> hp_off;
    RkDataPropertyTemplate<int> def_off;
    RkDataPropertyTemplate<float> speed_off;
    RkDataPropertyTemplate<int> dodge_off;
    RkDataPropertyTemplate<int> att_off;
    RkDataPropertyTemplate<int> hit_off;
    RkDataPropertyTemplate<int> curr_merit;

protected:
    // The unit values every line-up copy carries.
    static void copyUnitValues(const RkUserSoldierBase& from, tinyxml2::XMLElement* to);
    // The skills of a unit (a template's default skills, or an owned
    // unit's learned ones) as the `skills` child of to.
    static void copySkills(const RkSoldierBase& from, tinyxml2::XMLElement* to);
    // The template values every new owned unit starts from.
    static void writeTemplateValues(const RkSoldierBase& from, tinyxml2::XMLElement* to);
    // Writes the template's figures named by keys onto the unit's element.
    void takeFromTemplate(const RkSoldierBase* unitTemplate,
                          std::initializer_list<const char*> keys);

    bool _hasTemplate = false;
};

// An owned squad (`user`/`soldier`/`item`).
class RkUserSoldier : public RkUserSoldierBase {
public:
    bool init() override;
    // Half the squad's weapons (rounded up; one for a heavy weapon) go back
    // to the stock; nothing for an empty squad.
    void unloadWeapon() override;

    // A new squad of the template appended to the squad list; with
    // takePeople the player's people pay for its men. Null without a record.
    static RkUserSoldier* createRkUserSoldier(RkSoldierBase* soldierTemplate, bool takePeople);
    // A line-up copy under parent, in no list; the caller owns it.
    static RkUserSoldier* createRkUserSoldier(const RkUserSoldier& squad,
                                              tinyxml2::XMLElement* parent);

    RkDataPropertyTemplate<int> att_angle;
    RkDataPropertyTemplate<int> ammos;
};

// An owned hero (`user`/`super`/`item`).
class RkUserSuper : public RkUserSoldierBase {
public:
    // Calls of the upkeep between two HP gains of a wounded hero.
    static constexpr int kHpCountdown = 60;

    bool init() override;
    // The base loadWeapon, then the new weapon's hp joins curr_hp.
    void loadWeapon(const std::string& weaponName) override;
    // curr_hp loses the weapon's hp (not below 0) and the weapon goes back
    // to the stock; a hero without a weapon returns nothing.
    void unloadWeapon() override;

    static RkUserSuper* createRkUserSuper(RkSoldierBase* superTemplate,
                                          const std::string& superName, const std::string& head);
    // The same with a random name no owned hero has and no portrait.
    static RkUserSuper* createRkUserSuper(RkSoldierBase* superTemplate);
    static RkUserSuper* createRkUserSuper(const RkUserSuper& hero, tinyxml2::XMLElement* parent);
    // A random hero name that no owned hero has; after many draws that all
    // collide the last draw is taken, so a small name table cannot hang.
    static std::string randomQniqueNameForUserSuper();

    RkDataPropertyTemplate<RkStringStruct> weapon_pref;
    RkDataPropertyTemplate<int> weapon_pref_add;
    RkDataPropertyTemplate<int> curr_hp;
    RkDataPropertyTemplate<RkStringStruct> head_img;
    RkDataPropertyTemplate<int> updateLv;
    int hpCountdown = kHpCountdown;
    // The PVP maps ("lock_id") whose layout this hero was saved into in
    // this login; kept in memory only, so a login starts with none.
    std::vector<int> savedLayoutMapIds;
};
