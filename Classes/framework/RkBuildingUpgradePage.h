#pragma once

#include <functional>
#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/framework/RkViewBaseType.h"

// What a building view asks of the shared building-upgrade page (page 11):
// the page to open after it closes, the player's building record it shows,
// open() and close(), and a close event raising
// RkAutoDataEvent<RkViewBaseType> with its page property when its close
// animation has ended. The page class registers its creator with
// setCreator(); without one, building views show no upgrade page.
class RkBuildingUpgradePage : public RkUILayout {
public:
    using Creator = std::function<RkBuildingUpgradePage*()>;
    static void setCreator(Creator creator);
    static RkBuildingUpgradePage* createPage();

    // Finds and shows the player's record of the building whose key is
    // buildingKey (the first record whose "name" begins with it).
    virtual void setBuildingKey(const std::string& buildingKey) = 0;
    virtual void open() = 0;
    virtual void close() = 0;

    RkDataPropertyDefaultTemplate<RkViewBaseType> page;
    RkEventHandlerBase& getCloseEventSource() { return _closeEvents; }

private:
    RkEventHandlerBase _closeEvents;
};
