/*
 * Lets the fixed tables read and change a player through the RkPlayerAccess interface, without
 * knowing how the player record is laid out. The object keeps no values of its own: it holds one
 * reference to the RkUserData given at construction, so changes land in that record and no copy
 * has to be written back. The reference is neither owned nor replaceable, so the record must
 * outlive this object.
 */
#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/data/RkPlayerAccess.h"

class RkUserData;

// The fixed tables' view of the player record: costs, rewards and equipping
// go through the store's properties and factories.
class RkUserPlayerAccess : public RkPlayerAccess {
public:
    explicit RkUserPlayerAccess(RkUserData& user) : _user(user) {}

    int getResource(int code) const override;
    void addResource(int code, int delta) override;
    bool hasSuperWithTitle(const std::string& title) const override;
    int getBuildingLevel(const std::string& name) const override;
    bool isUnlock(int moduleId) const override;
    void unlockModule(int moduleId) override;
    void createSuper(RkSuperTemplate* superTemplate, const std::string& name,
                     const std::string& head) override;
    void createSuper(RkSuperTemplate* superTemplate) override;
    void createWeapon(const std::string& name, int count) override;
    void createTank(RkTankTemplate* tank) override;
    void lowerWeaponStock(const std::string& name, int count) override;
    std::string getConfigText(const std::string& name) const override;
    tinyxml2::XMLDocument* getPlayerDocument() override;

private:
    RkDataPropertyTemplate<int>* resource(int code) const;

    RkUserData& _user;
};
