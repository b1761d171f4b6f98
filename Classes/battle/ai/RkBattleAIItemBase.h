#pragma once

#include <initializer_list>
#include <vector>

class RkBattlePlayer;

// The last two parts of a state code: the member's move-order flag and
// whether it has a target.
enum RkBattleAICodeFlag {
    kCodeNotOrdered = 512,
    kCodeOrdered = 1024,
    kCodeTarget = 2048,
    kCodeNoTarget = 4096,
};

// One handler of the squad AI: the state codes it handles and what it does
// for a member in one of them.
class RkBattleAIItemBase {
public:
    virtual ~RkBattleAIItemBase() = default;

    virtual int doAI(RkBattlePlayer* /*member*/) { return 0; }
    virtual void init() {}
    bool canDo(int code) const;
    const std::vector<int>& getCodes() const { return _codes; }

protected:
    // Every code of the combinations: formations x squad states x member
    // states x move-order flags x target flags.
    void addCodes(std::initializer_list<int> formations, std::initializer_list<int> squadStates,
                  std::initializer_list<int> memberStates, std::initializer_list<int> orders,
                  std::initializer_list<int> targets);

    std::vector<int> _codes;
};

// An own squad never starts at rest: squad 16, member 128.
class RkBattleAIRoleInit : public RkBattleAIItemBase {
public:
    RkBattleAIRoleInit() { RkBattleAIRoleInit::init(); }
    int doAI(RkBattlePlayer* member) override;
    void init() override;
};

// An enemy squad rests (32) once every member is relaxed.
class RkBattleAISoldierStateRelax : public RkBattleAIItemBase {
public:
    RkBattleAISoldierStateRelax() { RkBattleAISoldierStateRelax::init(); }
    int doAI(RkBattlePlayer* member) override;
    void init() override;
};

// A squad turns alert (16) once every member is alert.
class RkBattleAISoldierStateAlert : public RkBattleAIItemBase {
public:
    RkBattleAISoldierStateAlert() { RkBattleAISoldierStateAlert::init(); }
    int doAI(RkBattlePlayer* member) override;
    void init() override;
};

// A member with a target takes its squad into battle (8).
class RkBattleAISoldierStateBattle : public RkBattleAIItemBase {
public:
    RkBattleAISoldierStateBattle() { RkBattleAISoldierStateBattle::init(); }
    int doAI(RkBattlePlayer* member) override;
    void init() override;
};

// An enemy member relaxes (256); own members stay as they are.
class RkBattleAIRoleStateRelax : public RkBattleAIItemBase {
public:
    RkBattleAIRoleStateRelax() { RkBattleAIRoleStateRelax::init(); }
    int doAI(RkBattlePlayer* member) override;
    void init() override;
};

// A member of a squad in battle without a target turns alert (128).
class RkBattleAIRoleStateAlert : public RkBattleAIItemBase {
public:
    RkBattleAIRoleStateAlert() { RkBattleAIRoleStateAlert::init(); }
    int doAI(RkBattlePlayer* member) override;
    void init() override;
};

// A member with a target goes into battle (64).
class RkBattleAIRoleStateBattle : public RkBattleAIItemBase {
public:
    RkBattleAIRoleStateBattle() { RkBattleAIRoleStateBattle::init(); }
    int doAI(RkBattlePlayer* member) override;
    void init() override;
};

// A squad in battle on the move lays out and takes its combat formation.
class RkBattleAICombatFormation : public RkBattleAIItemBase {
public:
    RkBattleAICombatFormation() { RkBattleAICombatFormation::init(); }
    int doAI(RkBattlePlayer* member) override;
    void init() override;
};

// A requested destination starts the path search; the leader's column follows.
class RkBattleAIMoveNormal : public RkBattleAIItemBase {
public:
    RkBattleAIMoveNormal() { RkBattleAIMoveNormal::init(); }
    int doAI(RkBattlePlayer* member) override;
    void init() override;
};

// A member in battle with a target closes in, fires or waits.
class RkBattleAIRoleAtt : public RkBattleAIItemBase {
public:
    RkBattleAIRoleAtt() { RkBattleAIRoleAtt::init(); }
    int doAI(RkBattlePlayer* member) override;
    void init() override;
};

// Column following, run only through the manager's doFollow.
class RkBattleAIFollow : public RkBattleAIItemBase {
public:
    RkBattleAIFollow() { RkBattleAIFollow::init(); }
    int doAI(RkBattlePlayer* member) override;
    void init() override;
};
