#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/ai/RkBatAIBase.h"
#include "Classes/battle/map/RkFindPath.h"
#include "Classes/battle/sprite/RkBattleActionBase.h"
#include "Classes/battle/sprite/RkBattleActionMember.h"
#include "Classes/battle/unit/RkDataObjectAttBase.h"
#include "Classes/data/RkEventProperty.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Actions.h"

class RkAITemplate;
class RkBattleSoldier;
class RkEffectsBase;
class RkSpritePlayer;
class RkArmamentBase;

namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
}
}  // namespace engine

// The squad AI's record of one member.
struct RkBattlePlayerState {
    int squadState = 32;
    int formationState = 1;
    int memberState = 1024;
    int lastState = 0;
    std::vector<int> history;
    int lastCode = 0;
};

// One unit on the battle map: a soldier of a squad, a hero, a tank, a fort,
// a plane, a bunker or a neutral object. It carries its sprite and
// animator, its AI, attributes, path follower, target and foes; it walks
// one step per animation cycle, turns toward what it sees, takes shots and
// dies. A member without AI, weapon, squad or HUD stands, ticks and takes
// shots like any other.
class RkBattlePlayer : public RkUILayout, public RkBattleActionMember {
public:
    static constexpr int kWaitingBarTag = 1000;

    static RkBattlePlayer* create();
    RkBattlePlayer();
    ~RkBattlePlayer() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    using RkUILayout::init;
    // Puts the member on a new outer node at `position`.
    void init(bool clickable);

    // The weapon row named exactly so, in the list its prefix picks; an
    // unknown name leaves the weapon, kind and range as they were.
    void setAttAngle(const std::string& weaponName);
    // The AI row's ranges, copied once.
    void setAIRow(RkAITemplate* row);
    // Takes the AI over; the member lets it go once, however it goes.
    void setBattleAI(RkBatAIBase* ai);
    void releaseBattleAI();
    RkBatAIBase* getBattleAI() const { return _battleAI.get(); }
    void setBattleSoldier(RkBattleSoldier* squad) { _battleSoldier = squad; }
    RkBattleSoldier* getBattleSoldier() const { return _battleSoldier; }

    // Per frame: the next pending bullet, z order, position, the AI.
    virtual void onUpdateAI(float dt);
    // Every end of an animation: the next walking step.
    virtual void playAnimationEndEvent(engine::Ref* sender);
    void moveEnd();
    bool move(const engine::Vec2& point);
    void stopMove();
    bool repeatMove(const engine::Vec2& point);
    void resetLastPoint(const engine::Vec2& point);
    void clearLastPoints() { _lastPoints.clear(); }
    void showForcedMarch(bool visible);
    float getCurrSpeed();
    // Asked to step aside from point; members never need to.
    bool pushed(const engine::Vec2& /*point*/) const { return true; }

    void lookPoint(const engine::Vec2& point);
    void lookPoint(RkBattlePlayer* other);
    // One look at another member; true when it starts a fight.
    bool scanLook(RkBattlePlayer* other);
    void heardGunshots(const engine::Vec2& point);

    void setSoldierFight(RkBattlePlayer* enemy);
    // The target drops this member from its foes and is cleared.
    void dropTarget();
    // Takes other as the target without a fight order (forts, AI choices).
    void setTarget(RkBattlePlayer* other);
    void clearFinalPoint() { _finalPoint = engine::Vec2(); }
    void addFoe(RkBattlePlayer* player);
    void removeFoePlayer(RkBattlePlayer* player);
    // A member leaving the field: dropped from the foes, and as the target.
    void forgetPlayer(RkBattlePlayer* player);
    bool canRetreat() const;
    // Battle states 5 to 7.
    bool isWithdrawing() const;
    void getShot(RkEffectsBase* bullet);
    // A blood splash where the member stands; false when the shot cannot
    // hurt it (a vehicle hit without the anti-vehicle flag).
    bool SprayBlood(RkEffectsBase* bullet);
    // 1.5 for a shot from behind, 1.0 otherwise.
    float getShotFactor(const engine::Vec2& from) const;
    // The harm after defence, before the facing and damage factors.
    static int getDefendedHarm(int harm, int defence);
    // Queues a bullet of a burst, behind the others or in front of them;
    // the member's tick lets them go from the front.
    void addPendingBullet(RkEffectsBase* bullet, bool front = false);
    engine::Node* getMuzzle() const;

    void updateHP();
    void setHPVisible(bool visible);
    void showStateImg(int kind, bool visible);
    void resetHPPoint(float dt);
    void stopWaiting();

    // RkBattleActionMember
    engine::Vec2 getMovePoint() const override { return _movePoint; }
    void setMovePoint(const engine::Vec2& point) override { _movePoint = point; }
    engine::Vec2 getMapPosition() const override { return _position; }
    int getFacing() const override { return _direction; }
    int getSide() const override { return side; }
    int getSoldierState() const override { return battleState.get(); }
    void setSoldierState(int state) override { battleState.set(state); }
    int getFightState() const override { return aiState.get(); }
    bool hasFoe() const override { return !_foes.empty(); }
    int getFormationState() const override;
    int getSuppressionLevel() const override;
    void setSpeed(int state) override;
    void findPath(const engine::Vec2& point) override;
    bool isWaiting() const override { return _waiting; }
    void waitingTime(float seconds) override;
    std::vector<int>& getWaitingAnimations() override { return _waitingAnimations; }
    void setHeldMove(bool toCurrent) override { _heldMoveToCurrent = toCurrent; }
    void raiseAlertEvent() override { scanEvent.raiseEvent(this); }
    void resetAlertTime() override;
    int getAIRange() const override { return _aiRange; }
    engine::Node* getMemberNode() override { return this; }
    engine::Node* getOuterNode() override { return _parentLayout; }
    engine::Vec2 getFlightEndPoint() const override { return endPoint; }
    float getFlightSeconds() const override { return flightSeconds; }
    // The row its bomber AI holds; null for every other unit.
    RkBattleFighter* getFighterRow() const override;
    RkBattlePlayer* getBattlePlayer() override { return this; }

    RkDataObjectAttBase* getAttributes() const { return _attributes.get(); }
    RkSpritePlayer* getSpritePlayer() const { return _spritePlayer; }
    RkBattleActionBase* getBattleAction() const { return _battleAction.get(); }
    RkArmamentBase* getWeapon() const { return _weapon; }
    RkBattlePlayer* getTarget() const { return _target; }
    const std::vector<RkBattlePlayer*>& getFoes() const { return _foes; }
    const std::vector<engine::Vec2>& getLastPoints() const { return _lastPoints; }
    int getPendingBulletCount() const { return static_cast<int>(_pendingBullets.size()); }
    const engine::Vec2& getPosition() const { return _position; }
    void setMapPosition(const engine::Vec2& point) { _position = point; }
    const engine::Vec2& getNextPoint() const { return _nextPoint; }
    const engine::Vec2& getFinalPoint() const { return _finalPoint; }
    int getDirection() const { return _direction; }
    void setDirection(int direction) { _direction = direction; }
    float getSpeed() const { return _speed; }
    int getAttackRange() const { return _attackRange; }
    void setAttackRange(int range) { _attackRange = range; }
    int getWeaponKind() const { return _weaponKind; }
    void setWeaponKind(int kind) { _weaponKind = kind; }
    bool isVehicle() const { return _weaponKind >= 400 && _weaponKind <= 500; }
    bool isDying() const { return _dying; }
    bool hasMoveAction() const { return static_cast<bool>(_moveAction); }
    RkFindPath& getFindPath() { return _findPath; }
    RkBattlePlayerState& getPlayerState() { return _playerState; }
    engine::ui::LoadingBar* getHpBar() const { return _hpBar; }

    // Raised with the member from its destructor.
    RkEventHandlerBase destroyEvent;
    // Tapped; looking round; leaving the field (the world removes it);
    // fired a burst.
    RkEventHandlerBase clickEvent;
    RkEventHandlerBase scanEvent;
    RkEventHandlerBase retreatEvent;
    RkEventHandlerBase gunshotEvent;

    RkEventProperty<int> hp;
    RkEventProperty<int> battleState{kSoldierRelaxed};
    RkEventProperty<int> aiState{256};
    int soldierIndex = 0;
    // One of RkBattleSoldier's near ranges (the fort's the largest), or 0.
    int nearRange = 0;
    int soldierType = 1;
    // Fixed once the member is on the map (the world's index keeps it).
    int side = kSideOwn;
    bool isNPC = false;
    bool isKey = false;
    bool explodeOnDeath = false;
    int ownerSide = -1;
    int batchNumber = 0;
    bool inFormation = false;
    bool following = false;
    bool moveOrder = false;
    std::string playerName;
    std::string imageName;
    engine::Vec2 lookAtPoint;
    engine::Vec2 startPoint;
    engine::Vec2 endPoint;
    engine::Vec2 throwPoint;
    float flightSeconds = 0.f;
    // The points its AI walks (a level row's or a defender's), in order.
    std::vector<engine::Vec2> route;

private:
    void createSprite(engine::ui::Layout* root);
    void createBattleAction();
    void onAttackEvent(engine::Ref* sender);
    void onDieEvent(engine::Ref* sender);
    void onAIEvent(engine::Ref* sender);
    void onWaitingTimeEndEvent(engine::Ref* sender);
    void releaseBullets();
    void dieNow();
    int getFacingAngle() const;

    RkSpritePlayer* _spritePlayer = nullptr;
    std::unique_ptr<RkBattleActionBase> _battleAction;
    engine::RefPtr<RkBatAIBase> _battleAI;
    engine::RefPtr<RkDataObjectAttBase> _attributes;
    RkFindPath _findPath;
    RkBattlePlayerState _playerState;
    RkBattleSoldier* _battleSoldier = nullptr;
    RkBattlePlayer* _target = nullptr;
    std::vector<RkBattlePlayer*> _foes;
    std::vector<engine::Vec2> _lastPoints;
    std::vector<engine::RefPtr<RkEffectsBase>> _pendingBullets;
    std::vector<int> _waitingAnimations;
    RkArmamentBase* _weapon = nullptr;
    // Copied from the weapon row when it is set: read every frame.
    int _ammosFrameCount = 0;
    int _frameCount = 0;
    int _weaponKind = 0;
    int _attackRange = 0;
    int _aiRange = 0;
    int _hearingRange = 0;
    engine::ui::Layout* _parentLayout = nullptr;
    engine::RefPtr<engine::Action> _moveAction;
    engine::Node* _headNode = nullptr;
    engine::ui::LoadingBar* _hpBar = nullptr;
    engine::Node* _defIcon = nullptr;
    engine::Node* _fearIcon = nullptr;
    engine::Node* _forcedMarchIcon = nullptr;
    engine::Sprite* _muzzleLight = nullptr;
    engine::Vec2 _position;
    engine::Vec2 _nextPoint;
    engine::Vec2 _movePoint;
    engine::Vec2 _finalPoint;
    int _direction = 1;
    float _speed = 0.f;
    int _speedState = 0;
    bool _waiting = false;
    // Set when the death starts; the sprite plays it from its next loop.
    bool _dying = false;
    bool _deathAnnounced = false;
    bool _heldMoveToCurrent = false;
};
