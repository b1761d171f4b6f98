#pragma once

#include <tinyxml2.h>

#include <string>

class RkSuperTemplate;
class RkTankTemplate;

// What the fixed tables ask of the player's record when a cost is paid, a
// reward is granted or a weapon is equipped. The player state store
// implements it and installs itself once the player file is loaded; until
// then costs are never met and rewards grant nothing.
class RkPlayerAccess {
public:
    virtual ~RkPlayerAccess() = default;

    // The codes that are plain amounts of the player's record, paid and
    // granted through getResource and addResource.
    static bool isResourceCode(int code) {
        return code == 1 || code == 2 || code == 3 || code == 13 || code == 14;
    }

    // Resource codes 1 oil, 2 ammunition, 3 money, 13 people (the people
    // not yet assigned), 14 medals; 0 for any other code.
    virtual int getResource(int code) const = 0;
    // Adds delta (negative to pay) to the same resource; people go above
    // their cap when a reward needs it.
    virtual void addResource(int code, int delta) = 0;
    // The player owns a hero whose template name ("title") equals title.
    virtual bool hasSuperWithTitle(const std::string& title) const = 0;
    // The level of the player's building named name exactly; -1 when none.
    virtual int getBuildingLevel(const std::string& name) const = 0;
    virtual bool isUnlock(int moduleId) const = 0;
    // A module state of state 1 for the id, added to the player's modules.
    virtual void unlockModule(int moduleId) = 0;
    // A new owned hero of the template with a given name and portrait.
    virtual void createSuper(RkSuperTemplate* superTemplate, const std::string& name,
                             const std::string& head) = 0;
    // A new owned hero of the template, named as the template gives.
    virtual void createSuper(RkSuperTemplate* superTemplate) = 0;
    // count weapons named name added to the stock.
    virtual void createWeapon(const std::string& name, int count) = 0;
    // A new owned tank of the row, with no production time left.
    virtual void createTank(RkTankTemplate* tank) = 0;
    // Lowers the count of the stock entry named name exactly (it may go
    // below 0); nothing when the player has no such entry.
    virtual void lowerWeaponStock(const std::string& name, int count) = 0;
    // The text of the server setting named name exactly; "" when missing.
    virtual std::string getConfigText(const std::string& name) const = 0;
    virtual tinyxml2::XMLDocument* getPlayerDocument() = 0;

    // The installed record; the caller keeps it alive while installed.
    static void install(RkPlayerAccess* access);
    static RkPlayerAccess* get();
};
