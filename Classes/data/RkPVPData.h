#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkUserSoldier.h"

// A hero of a defensive layout, with its map position ("x,y").
class RkPVPSuper : public RkUserSuper {
public:
    bool init() override;
    RkDataPropertyTemplate<RkStringStruct> point;
};

// A squad of a defensive layout.
class RkPVPSoldier : public RkUserSoldier {
public:
    bool init() override;
    RkDataPropertyTemplate<RkStringStruct> point;
};

// A mine, fort or flag of a defensive layout.
class RkPVPOtherTemplate : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<RkStringStruct> point;
    RkDataPropertyTemplate<int> direction;
};

// The one defensive layout the player record holds at a time (its "pvp"
// element): the player's own while editing, an opponent's before a fight.
class RkPVPData : public RkDataObjectBase {
public:
    bool init() override;

    // Empties the layout in memory and in the document; the three list
    // elements stay.
    void clearAllData();

    // A hero or squad of the layout made from its template and appended to
    // its list; a missing template skips the unit (null, with a log line).
    RkPVPSuper* createRkPVPSuper(RkSuperTemplate* superTemplate, const std::string& name);
    RkPVPSoldier* createRkPVPSoldier(RkSoldierTemplate* soldierTemplate, const std::string& name);
    // The same with the element made under parent; appending the row puts
    // its element under the list's element. A null parent, or one in
    // another document than the layout's, makes nothing (null, with a log
    // line).
    RkPVPSuper* createRkPVPSuper(RkSuperTemplate* superTemplate, const std::string& name,
                                 tinyxml2::XMLElement* parent);
    RkPVPSoldier* createRkPVPSoldier(RkSoldierTemplate* soldierTemplate, const std::string& name,
                                     tinyxml2::XMLElement* parent);
    RkPVPOtherTemplate* createRkPVPOtherTemplate(int type, const std::string& point, int direction);

    RkVectorDataTemplate<RkPVPSuper> super;
    RkVectorDataTemplate<RkPVPSoldier> soldier;
    RkVectorDataTemplate<RkPVPOtherTemplate> other;

private:
    static bool canTakeFrom(tinyxml2::XMLElement* parent, tinyxml2::XMLElement* list,
                            const std::string& name);
};
