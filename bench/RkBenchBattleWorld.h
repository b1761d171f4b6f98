#pragma once

#include <string>
#include <vector>

#include "Classes/battle/RkBattleWorldAccess.h"

// The benchmarks' battles answer the unit AI's questions as an empty field
// would: no map objects or planes, no charge, nobody relaxed, every shot
// free. Each benchmark world adds the lists and calls it measures.
class RkBenchBattleWorld : public RkBattleWorldAccess {
public:
    const std::vector<RkBattlePlayer*>& getOtherObjects() const override { return _none; }
    const std::vector<RkBattlePlayer*>& getFighters() const override { return _none; }
    int getChargeMode() const override { return _chargeMode; }
    void setChargeMode(int mode) override { _chargeMode = mode; }
    int getChargeSide() const override { return -1; }
    int getRelaxSide() const override { return 0; }
    RkBattlePlayer* getEnemyForMinDistance(RkBattlePlayer* /*member*/) const override {
        return nullptr;
    }
    engine::Vec2 getMinEdgePoint(const engine::Vec2& point) const override { return point; }
    bool canAtt(const engine::Vec2& /*from*/, const engine::Vec2& /*to*/) const override {
        return true;
    }
    bool getPlayerIsCanOccupyOtherObject(const engine::Vec2& /*point*/, int /*side*/,
                                         bool /*evenMoving*/) const override {
        return false;
    }
    void addBattleResultPlayer(RkBattlePlayer* /*object*/) override {}
    void removeBattleResultPlayer(RkBattlePlayer* /*object*/) override {}
    void addNPCResultData(const std::string& /*name*/, int /*n*/) override {}

private:
    std::vector<RkBattlePlayer*> _none;
    int _chargeMode = 0;
};
