#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/data/RkEventProperty.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

class RkBattlePlayer;
class RkBattleSoldier;
class RkBufferBase;
class RkSkillLevelTemplate;
class RkSkillTemplate;
class RkUserSkillFreeInfo;

namespace engine {
class RadialProgress;
}

// One skill a squad carries: active skills run when the player taps their
// button (doSkill) and some then wait for a tap on the map (moveToPoint);
// passive ones start working at creation (doNormalSkill). The squad owns
// its skills by counted pointer and points to one current skill, the one
// waiting for a map tap or running its progress circle.
//
// The squad's members come and go, so a skill never keeps one: the anchor
// (the member that shows the progress circle and where a skill takes
// effect) is the squad's first living member at each use, and a squad
// without one cannot use its skills.
class RkBattleSkillBase : public engine::Ref {
public:
    static constexpr int kProgressTag = 1320;
    static constexpr int kMarkTag = 100;

    // The skill of a row's "type", made for the squad of `member`; null for
    // a type that has no skill.
    static RkBattleSkillBase* create(int type, RkBattlePlayer* member);

    RkBattleSkillBase();
    ~RkBattleSkillBase() override;
    RkBattleSkillBase(const RkBattleSkillBase&) = delete;
    RkBattleSkillBase& operator=(const RkBattleSkillBase&) = delete;

    // The end of the progress circle: where waiting skills take effect.
    virtual void onPlayAnimationEndEvent(engine::Ref* sender);
    virtual void onRemoveProgressEvent(engine::Ref* sender);
    virtual void bindDataEvent() {}
    virtual void removeDataEvent() {}
    // A member of the squad ended a move while this skill is current.
    virtual void playAction() {}
    // A map tap offered to the current skill; true when the skill used it.
    virtual bool moveToPoint(const engine::Vec2& point);
    // The button: analytics for the row's name, then the used event.
    virtual void doSkill();
    // The used event only.
    virtual void doSkill(int value);
    // At creation: passive skills start here.
    virtual void doNormalSkill() {}
    // Takes the squad from the member when it has one.
    virtual void create(RkBattlePlayer* layout);
    virtual void stopSkill();
    virtual void removeSelfSkillBySoldier();
    // Every member of the squad stops walking.
    virtual void stopMove();
    // The squad's current skill is of this skill's type.
    virtual bool isSkillDoing() const;
    virtual void onSelect(bool /*selected*/) {}
    // The squad lets the skill go: its timers and circle stop and what it
    // lent or added is taken back, while the squads still exist; the skill
    // then belongs to no squad. Destructors do the same for a skill still
    // attached.
    virtual void leaveSoldier();

    // A radial circle on the anchor filling over `seconds`; when full,
    // onPlayAnimationEndEvent then onRemoveProgressEvent. False (and no
    // circle) when the squad has no living member.
    bool onPlayWaiting(float seconds);
    bool isWaiting() const { return static_cast<bool>(_progress); }
    // Becomes the squad's current skill when it has none; true when it did.
    bool setCurrSkill();
    // True when the player has no free-use record for the row's name or
    // its count is above 0.
    bool isCanFreeUse() const;
    // One free use less, when any is left.
    void consumeOnceSkillFreeCount();

    // The squad's first living member; null when none is left.
    RkBattlePlayer* getAnchor() const;
    RkBattleSoldier* getSoldier() const { return _squad; }
    void setSoldier(RkBattleSoldier* squad) { _squad = squad; }
    // The row's "type"; 0 without a row.
    int getType() const;
    RkSkillTemplate* getRow() const { return skillRow.get(); }
    // The row's figures as effects and the AI read them: the same element
    // seen as a level row; null without a row.
    RkSkillLevelTemplate* getEffectRow();

    // Raised with the skill from its destructor.
    RkEventHandlerBase destroyEvent;
    // Raised with the skill at every use.
    RkEventHandlerBase usedEvent;
    RkEventProperty<RkSkillTemplate*> skillRow{nullptr};
    RkEventProperty<int> level;
    // Shown by the button when there is no row.
    std::string name;
    // 1 at rest; the button shows "<icon>_<state>.png".
    RkEventProperty<int> state{1};
    bool cancelAllowed = true;

protected:
    // The squad's members at the time of the call: what a member's verb
    // sets off cannot change the walk.
    std::vector<RkBattlePlayer*> members() const;
    void forEachMember(const std::function<void(RkBattlePlayer*)>& fn) const;
    // Every member's animator sets up for the task.
    void operateAll() const;
    // Every member lets its target go and sets up: the squad stops
    // fighting for the task.
    void stopFightingAndOperate() const;
    // An untimed buffer of the type with the row's attack, defence, speed
    // and HP offsets; null without a row.
    std::unique_ptr<RkBufferBase> makeRowBuffer(int type) const;
    // Every member's animator takes the posture.
    void shiftAll(int posture) const;
    // The notice of a text key on the running scene.
    static void showNotice(const std::string& key);
    // A server setting of the player's record; "" and 0 when it is missing.
    static std::string serverSetting(const std::string& name);
    static int serverNumber(const std::string& name);

    // A timer of the skill firing every `seconds` until it is unscheduled or
    // the skill's timers stop.
    void scheduleEvery(const std::string& key, float seconds, std::function<void(float)> fn);
    // The circle and every timer of the skill stop.
    void stopTimers();

private:
    // The player's free-use record for the row's name; null without a row,
    // a player or a record.
    RkUserSkillFreeInfo* freeInfo() const;
    void onAnchorDestroyed(engine::Ref* sender);
    void finishWaiting();
    void dropAnchorWatch();

    RkBattleSoldier* _squad = nullptr;
    engine::RefPtr<engine::RadialProgress> _progress;
    // The member showing the circle, watched so that its going ends the
    // circle instead of leaving the skill current for good.
    RkBattlePlayer* _progressAnchor = nullptr;
    engine::RefPtr<RkSkillLevelTemplate> _effectRow;
};
