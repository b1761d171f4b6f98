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

// One skill and its button per shared skill row, made for owner and bound to
// squad where they are given; kept holds the skills the buttons point to.
void addSharedSkills(engine::ui::ListView* list, RkBattlePlayer* owner, RkBattleSoldier* squad,
                     std::vector<engine::RefPtr<RkBattleSkillBase>>& kept) {
    for (RkSkillTemplate* row : RkSkillData::getRkSkillData()->getSkills().getRows()) {
        if (row->soldier_type.get() != kSharedSkillType) continue;
        RkBattleSkillBase* skill = RkBattleSkillBase::create(row->type.get(), owner);
        if (!skill) continue;
        if (squad) skill->setSoldier(squad);
        skill->skillRow.set(row);
        kept.emplace_back(skill);
        addButton(list, skill);
    }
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
    addSharedSkills(_skillList, first, squad, _sharedSkills);
}

void RkWidgetSoldierPlayedInfo::showCommonPaySkill() {
    if (!_supportList) return;
    _supportList->removeAllItems();
    _supportSkills.clear();
    // The support panel's skills belong to no member or squad.
    addSharedSkills(_supportList, nullptr, nullptr, _supportSkills);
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
