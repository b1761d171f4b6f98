#include "Classes/battle/unit/RkBattleSoldier.h"

#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleHudLink.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkSkillData.h"

RkBattleSoldier::RkBattleSoldier() {
    resetSuppress();
}

RkBattleSoldier::~RkBattleSoldier() {
    // Skills first: a lender takes its buffers back from this list.
    releaseSkills();
    // The side panel must not follow a squad that is gone.
    RkBattleHudLink::get().releaseSoldierEvents(this);
    // Members may outlive the squad on the map; they must not read its
    // buffer list or reach it any more.
    for (RkBattlePlayer* member : _members) {
        if (member->getAttributes()) member->getAttributes()->resetOff(nullptr);
        member->setBattleSoldier(nullptr);
    }
}

void RkBattleSoldier::addPlayer(RkBattlePlayer* member) {
    if (!member || std::find(_members.begin(), _members.end(), member) != _members.end()) return;
    member->soldierIndex = static_cast<int>(_members.size());
    member->setBattleSoldier(this);
    if (member->getAttributes()) member->getAttributes()->resetOff(&_buffers);
    _members.push_back(member);
    resetIndexes();
}

void RkBattleSoldier::removePlayer(RkBattlePlayer* member) {
    auto found = std::find(_members.begin(), _members.end(), member);
    if (found == _members.end()) return;
    const int removedIndex = member->soldierIndex;
    _members.erase(found);
    for (RkBattlePlayer* other : _members) {
        if (other->soldierIndex > removedIndex) --other->soldierIndex;
    }
    resetIndexes();
    member->releaseBattleAI();
    if (member->getAttributes()) member->getAttributes()->resetOff(nullptr);
    member->setBattleSoldier(nullptr);
}

void RkBattleSoldier::resetIndexes() {
    // The leader is the member of index 0 and the tail the one of the
    // highest index, whichever way the column runs.
    _leader = nullptr;
    _tail = nullptr;
    for (RkBattlePlayer* member : _members) {
        if (!_leader || member->soldierIndex < _leader->soldierIndex) _leader = member;
        if (!_tail || member->soldierIndex > _tail->soldierIndex) _tail = member;
    }
}

void RkBattleSoldier::setAllMovePoints(const engine::Vec2& center) {
    _movePoints = formationPoints(center, RkUtility::getAngle(occupyPoint, center),
                                  static_cast<int>(_members.size()));
}

std::vector<engine::Vec2> RkBattleSoldier::formationPoints(const engine::Vec2& center,
                                                           int startAngle, int n) {
    std::vector<engine::Vec2> points;
    if (n <= 0) return points;
    // Whole-number steps: 7 members stand 51 degrees apart.
    const int step = 360 / n;
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int angle = (startAngle + i * step) % 360;
        points.push_back(
            RkUtility::getAlertPoint(center, kFormationDistance, static_cast<float>(angle)));
    }
    return points;
}

RkBattlePlayer* RkBattleSoldier::getTarget(const engine::Vec2& point) const {
    RkBattlePlayer* nearest = nullptr;
    int best = 0;
    for (RkBattlePlayer* member : _members) {
        const int distance = static_cast<int>(member->getPosition().distance(point));
        if (!nearest || distance < best) {
            nearest = member;
            best = distance;
        }
    }
    return nearest;
}

void RkBattleSoldier::resetSuppress() {
    _suppressRow = nullptr;
    _suppressLevel = 0;
    RkMeritData* merit = RkMeritData::getRkMeritData();
    RkMeritSuppress* row = nullptr;
    // The row is the last one the suppression reaches; the answer only
    // tells whether it reaches the top row.
    if (merit) merit->getSuppress(_buffers.getSuppress(), row);
    if (row) {
        _suppressRow = row;
        _suppressLevel = row->level.get();
    }
}

int RkBattleSoldier::getSuppressSpeed() const {
    return _suppressRow ? _suppressRow->speed.get() : 100;
}

bool RkBattleSoldier::hasSkill(int type) const {
    return std::find(skillTypes.begin(), skillTypes.end(), type) != skillTypes.end();
}

RkBattleSkillBase* RkBattleSoldier::createSkill(RkSkillTemplate* row, int level) {
    if (!row) return nullptr;
    RkBattleSkillBase* skill =
        RkBattleSkillBase::create(row->type.get(), _members.empty() ? nullptr : _members.front());
    if (!skill) return nullptr;
    skill->setSoldier(this);
    skill->level.set(level);
    skill->skillRow.set(row);
    _skills.emplace_back(skill);
    skillTypes.push_back(row->type.get());
    skill->doNormalSkill();
    return skill;
}

void RkBattleSoldier::setCurrSkill(RkBattleSkillBase* skill) {
    _currSkill = skill;
    currSkillType = skill ? skill->getType() : 0;
    currSkillRow = skill ? skill->getEffectRow() : nullptr;
}

void RkBattleSoldier::releaseSkills() {
    setCurrSkill(nullptr);
    // A skill may outlive the squad (a button or the release pool holds
    // it), so each one detaches now, while every squad still exists.
    std::vector<engine::RefPtr<RkBattleSkillBase>> skills;
    skills.swap(_skills);
    for (auto& skill : skills) skill->leaveSoldier();
}

void RkBattleSoldier::setHoldGround(bool hold) {
    holdGround = hold;
    RkAutoDataEvent<bool> event(hold);
    holdGroundEvent.raiseEvent(&event);
}
