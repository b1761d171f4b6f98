#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkDataObjectBase.h"

class RkBuildingLevel;
class RkBuildingTemplate;

// One owned building: its level and, while an upgrade runs, the local time
// at which the upgrade ends ("%d-%02d-%02d %02d:%02d:%02d"; empty when idle).
class RkUserBuild : public RkDataObjectBase {
public:
    RkUserBuild() = default;
    ~RkUserBuild() override;

    // Binds, subscribes to its own level and tops up the army camp once.
    bool init() override;

    // Refusal reasons: 0 an upgrade runs, -1 at the top level, -2 the costs
    // cannot be paid, -3 the next level is locked; why is untouched on
    // success. A missing building or level row refuses with -1.
    bool canUpgrade(int& why) const;
    bool canUpgrade() const;
    // The next level's costs; appends 13 people, 2 ammunition, 1 oil for
    // each shortfall, in that order.
    bool canUpgradeConsume(std::vector<int>& missing) const;
    // 0 no upgrade runs, -1 not enough money.
    bool canUpspeed(int& why) const;
    bool canUpspeed() const;
    // Money to finish the running upgrade now; 0 when none runs, when its
    // end has passed, or when the level row gives no upgrade time.
    int getUpspeedConsumeMoney() const;
    std::string getLockDesc() const;
    // 1 when started, else the canUpgrade reason.
    int upgrade();
    // 1 when the running upgrade was finished at once; 0 when none runs (a
    // reply that arrives after the upkeep completed it adds no second level).
    int upspeed();
    // Completes an upgrade whose end has come; true when it did.
    bool updateUpgradeData();
    bool isUpgrading() const { return !upgrade_over_datetime.getString().empty(); }
    // Seconds until the upgrade ends (negative when past); 0 when idle.
    int getRemainSeconds() const;

    void bindDataEvent();
    void removeDataEvent();
    void onLevelChange(engine::Ref* event);
    void onArmyCampUpgrade();

    // A new building under `user`/`building`, added to the building list.
    static RkUserBuild* createRkUserBuild(const std::string& buildName, int buildLevel);

    RkBuildingTemplate* getTemplate() const;
    RkBuildingLevel* getNextLevel() const;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> level;
    RkDataPropertyTemplate<RkStringStruct> upgrade_over_datetime;

private:
    void completeUpgrade();

    RkEvent* _levelHandle = nullptr;
};
