#pragma once

#include <string>

#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataTableInstance.h"
#include "Classes/data/RkKeyToStringTemplate.h"

// The text table "xml/config.xml": every text the player sees, by key, plus
// the key names of the game's type codes.
class RkConfigData : public RkDataBase {
public:
    static RkConfigData* getRkConfigData() { return RkDataTableInstance<RkConfigData>::get(); }
    // Drops the table so the next getRkConfigData() loads the file again.
    static void destroyRkConfigData() { RkDataTableInstance<RkConfigData>::destroy(); }

    bool init() override;

    // The text of the first row whose key equals key exactly; "" when none.
    std::string getString(const std::string& key) const;
    std::string getStringForName(const std::string& id) const;
    std::string getStringForDesc(const std::string& id) const;

    // Key of a type code; "" for a code that is not in the table.
    static std::string getRkGameObjectTypeToString(int code);
    static std::string getRkBuildingTypeToString(int code);
    static std::string getRkSoldierTypeToString(int code);
    static std::string getRkGunneryTypeToString(int code);
    static std::string getRkTankTypeToString(int code);
    // The resource code of a key; -1 for any other text.
    static int getRkGameObjectType(const std::string& key);

    std::string getGameObjectTypeString(int code) const {
        return getString(getRkGameObjectTypeToString(code));
    }
    std::string getBuildingTypeString(int code) const {
        return getString(getRkBuildingTypeToString(code));
    }
    std::string getSoldierTypeString(int code) const {
        return getString(getRkSoldierTypeToString(code));
    }
    std::string getGunneryTypeString(int code) const {
        return getString(getRkGunneryTypeToString(code));
    }
    std::string getTankTypeString(int code) const { return getString(getRkTankTypeToString(code)); }

    const RkVectorDataTemplate<RkKeyToStringTemplate>& getRows() const { return _rows; }

private:
    friend class RkDataTableInstance<RkConfigData>;
    RkConfigData();

    RkVectorDataTemplate<RkKeyToStringTemplate> _rows;
};
