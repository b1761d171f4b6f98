#include "Classes/battle/screen/RkBattleWidgetSkillButton.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedInfo.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkSkillData.h"
#include "engine/ui/ListView.h"

namespace {
// Skill rows of this "soldier_type" are open to every squad.
constexpr int kSharedSkillType = 666;

RkBattleWidgetSkillButton* addButton(engine::ui::ListView* list, RkBattleSkillBase* skill) {
    RkBattleWidgetSkillButton* button = RkBattleWidgetSkillButton::create(skill);
    if (!button) return nullptr;
    RkSkillTemplate* row = skill->getRow();
    button->setName(row ? row->name.getString() : skill->name);
    button->loadJsonWithUI();
    list->pushBackCustomItem(button);
    return button;
}
}  // namespace

void RkWidgetSoldierPlayedInfo::showSquadSkills(RkBattleSoldier* squad) {
    if (!squad || !_skillList) return;
    for (const engine::RefPtr<RkBattleSkillBase>& skill : squad->getSkills()) {
        skill->onSelect(true);
        addButton(_skillList, skill.get());
    }
    showCommonSkill(squad);
}

void RkWidgetSoldierPlayedInfo::showCommonSkill(RkBattleSoldier* squad) {
    if (!squad || !_skillList) return;
    RkBattlePlayer* first = squad->getPlayers().empty() ? nullptr : squad->getPlayers().front();
    for (RkSkillTemplate* row : RkSkillData::getRkSkillData()->getSkills().getRows()) {
        if (row->soldier_type.get() != kSharedSkillType) continue;
        RkBattleSkillBase* skill = RkBattleSkillBase::create(row->type.get(), first);
        if (!skill) continue;
        skill->setSoldier(squad);
        skill->skillRow.set(row);
        _sharedSkills.emplace_back(skill);
        addButton(_skillList, skill);
    }
}

void RkWidgetSoldierPlayedInfo::showCommonPaySkill() {
    if (!_supportList) return;
    _supportList->removeAllItems();
    _supportSkills.clear();
    for (RkSkillTemplate* row : RkSkillData::getRkSkillData()->getSkills().getRows()) {
        if (row->soldier_type.get() != kSharedSkillType) continue;
        RkBattleSkillBase* skill = RkBattleSkillBase::create(row->type.get(), nullptr);
        if (!skill) continue;
        skill->skillRow.set(row);
        _supportSkills.emplace_back(skill);
        addButton(_supportList, skill);
    }
}

void RkWidgetSoldierPlayedInfo::unselectSquadSkills() {
    if (_currSquad) {
        for (const engine::RefPtr<RkBattleSkillBase>& skill : _currSquad->getSkills())
            skill->onSelect(false);
    }
    dropSharedSkills();
}

void RkWidgetSoldierPlayedInfo::dropSharedSkills() {
    // The shared skills made for the squad go with the selection; each
    // gives back what it set on the squad while the squad still exists.
    std::vector<engine::RefPtr<RkBattleSkillBase>> shared;
    shared.swap(_sharedSkills);
    for (const engine::RefPtr<RkBattleSkillBase>& skill : shared) skill->leaveSoldier();
}
