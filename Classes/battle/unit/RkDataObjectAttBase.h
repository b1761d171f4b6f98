#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/data/RkEventProperty.h"
#include "engine/Ref.h"

class RkArmamentBase;
class RkBattleFighter;
class RkBattleFort;
class RkBattleOpponent;
class RkBufferManager;
class RkEvent;
class RkSoldierBase;
class RkUserGunnery;
class RkUserSoldierBase;

// A member's fighting values: the base values taken once from its row or
// record, and the effective values, which add the live buffers of its
// squad's list on every read.
class RkDataObjectAttBase : public engine::Ref {
public:
    RkDataObjectAttBase();
    ~RkDataObjectAttBase() override;
    RkDataObjectAttBase(const RkDataObjectAttBase&) = delete;
    RkDataObjectAttBase& operator=(const RkDataObjectAttBase&) = delete;

    // Each sets the source first; values a source does not name stay.
    void setData(RkBattleFort* fort);
    void setData(RkBattleFighter* fighter);
    void setData(RkBattleOpponent* opponent);
    void setData(RkArmamentBase* armament);
    void setData(RkUserGunnery* gun);
    void setData(RkUserSoldierBase* record);
    // The squad's buffer list (not owned); null detaches it.
    void resetOff(RkBufferManager* list);

    int getHp() const;
    int getDef() const;
    int getDodge() const;
    int getAtt() const;
    // The shot spread: buffers' hit offsets tighten it.
    int getHit() const;
    float getSpeed() const;
    // 0.3 of the capture range, plus the buffers' shares.
    int getFindOtherObjectRange() const;
    // ("levelUp" + 1) to the power of the level; 1 at level 0 or below and
    // without the setting. A setting that would make it 0 or negative is
    // ignored, so it can always divide.
    float getBonus() const;
    // A player's hero takes its battle level from its hits and kills.
    void onHitCountChangeEvent(engine::Ref* sender);

    RkDataPropertyDefaultTemplate<int> level;
    RkDataPropertyDefaultTemplate<int> battleLevel;
    RkDataPropertyDefaultTemplate<int> merit;
    RkDataPropertyDefaultTemplate<int> maxHp;
    RkDataPropertyDefaultTemplate<int> def;
    RkDataPropertyDefaultTemplate<float> speed;
    RkDataPropertyDefaultTemplate<int> dodge;
    RkDataPropertyDefaultTemplate<int> att;
    RkDataPropertyDefaultTemplate<int> attAngle;
    RkDataPropertyDefaultTemplate<int> hit;
    RkEventProperty<int> hitCount;
    RkDataPropertyDefaultTemplate<int> killCount;
    RkDataPropertyDefaultTemplate<int> findOtherObjectRange;
    RkDataPropertyDefaultTemplate<float> suppress;
    RkDataPropertyDefaultTemplate<engine::Ref*> source;
    RkDataPropertyDefaultTemplate<RkBufferManager*> buffers;
    RkDataPropertyDefaultTemplate<bool> isSuper;

private:
    struct Values {
        int hp = 0;
        int def = 0;
        float speed = 0.f;
        int dodge = 0;
        int att = 0;
        int hit = 0;
    };
    // The six values of a unit row plus those of an arms row; a missing row
    // adds nothing.
    static Values sumOf(const RkSoldierBase* unit, const RkArmamentBase* arms);
    void setSums(const Values& sums);
    void setArmamentSums(const RkArmamentBase* armament);

    RkEvent* _hitCountEvent = nullptr;
};
