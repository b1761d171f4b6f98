#pragma once

class RkMapObstacleData;

// The earlier defensive-layout editor. Nothing opens it, so there is never
// a live one: member movement and path following, which would fall back on
// its obstacle data outside a battle, find none and do nothing.
class RkViewPVPLayout {
public:
    static RkViewPVPLayout* getCurrPVPEditor() { return nullptr; }
    RkMapObstacleData* getObstacleData() const { return _obstacleData; }

private:
    RkViewPVPLayout() = default;
    RkMapObstacleData* _obstacleData = nullptr;
};
