#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkConsumeItem.h"
#include "Classes/data/RkConsumeLadder.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkDataTableInstance.h"

// The figures of a skill at one level.
class RkSkillLevelTemplate : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> level;
    RkDataPropertyTemplate<int> hp;
    RkDataPropertyTemplate<int> def;
    RkDataPropertyTemplate<float> speed;
    RkDataPropertyTemplate<int> dodge;
    RkDataPropertyTemplate<int> att;
    RkDataPropertyTemplate<int> hit;
    RkDataPropertyTemplate<int> att_angle;
    RkDataPropertyTemplate<int> oil;
    RkDataPropertyTemplate<int> ammos;
    RkDataPropertyTemplate<int> duration;
    RkDataPropertyTemplate<float> detect_range;
};

// A "skills" row. "type" picks the battle skill; the figures are its
// generic parameters.
class RkSkillTemplate : public RkDataObjectBase {
public:
    bool init() override;

    // The level row whose "level" equals level; null when none.
    RkSkillLevelTemplate* getLevelTemplate(int level) const;
    // The figures of one level; 0 when the level has no row.
    int getHp(int level) const;
    int getDef(int level) const;
    float getSpeed(int level) const;
    int getDodge(int level) const;
    int getAtt(int level) const;
    int getHit(int level) const;
    int getAttRange(int level) const;
    int getOil(int level) const;
    int getAmmos(int level) const;
    int getDuration(int level) const;
    float getDetectRange(int level) const;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> lock_id;
    RkDataPropertyTemplate<int> can_forget;
    RkDataPropertyTemplate<int> can_study;
    RkDataPropertyTemplate<RkStringStruct> icon;
    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<int> hp;
    RkDataPropertyTemplate<int> def;
    RkDataPropertyTemplate<float> speed;
    RkDataPropertyTemplate<int> dodge;
    RkDataPropertyTemplate<int> att;
    RkDataPropertyTemplate<int> hit;
    RkDataPropertyTemplate<int> att_angle;
    RkDataPropertyTemplate<int> oil;
    RkDataPropertyTemplate<int> ammos;
    RkDataPropertyTemplate<RkStringStruct> instructor;
    RkDataPropertyTemplate<int> duration;
    RkDataPropertyTemplate<int> soldier_type;
    RkDataPropertyTemplate<float> detect_range;
    RkDataPropertyTemplate<int> free_count;

    RkConsumeItem::List unlock;
    RkConsumeItem::List shopping;
    RkVectorDataTemplate<RkSkillLevelTemplate> levels;
};

// The skill upgrade ladder has the rows of the hero recruitment ladders.
class RkSkillUpgradeLadder : public RkConsumeLadder {};

// "xml/skill.xml".
class RkSkillData : public RkDataBase {
public:
    static RkSkillData* getRkSkillData() { return RkDataTableInstance<RkSkillData>::get(); }
    static void destroyRkSkillData() { RkDataTableInstance<RkSkillData>::destroy(); }

    bool init() override;

    // The first skill whose name begins with name; null for an empty name.
    RkSkillTemplate* getSkill(const std::string& name) const;
    // Every skill whose "can_study" is at least 0, in table order.
    void getCanStudySkills(std::vector<RkSkillTemplate*>& out) const;

    const RkVectorDataTemplate<RkSkillTemplate>& getSkills() const { return _skills; }
    const RkVectorDataTemplate<RkSkillUpgradeLadder>& getUpgrades() const { return _upgrades; }

    RkDataPropertyTemplate<int> reset_consume_medal;
    RkDataPropertyTemplate<int> max_level;

private:
    friend class RkDataTableInstance<RkSkillData>;
    RkSkillData();

    RkVectorDataTemplate<RkSkillTemplate> _skills;
    RkVectorDataTemplate<RkSkillUpgradeLadder> _upgrades;
};
