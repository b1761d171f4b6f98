#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataObjectBase.h"

class RkBattleItem;

// The best stars earned in one battle of a campaign group.
class RkUserBattleItem : public RkDataObjectBase {
public:
    bool init() override;
    // Links the item to its battle: the campaign group named groupName
    // exactly, then its battle named like the item exactly.
    virtual void loadBattleTemplate(const std::string& groupName);
    RkBattleItem* getBattleTemplate() const { return _battle; }

    // An `item` with the name and 0 stars under the group, in its list.
    static RkUserBattleItem* createRkUserBattleItem(class RkUserBattle* group,
                                                    const std::string& battleName);

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> star;

private:
    RkBattleItem* _battle = nullptr;
};

// The player's progress in one campaign group (`user`/`battles`/`group`).
class RkUserBattle : public RkDataObjectBase {
public:
    bool init() override;
    virtual void loadBattleTemplate();
    RkUserBattleItem* getBattleItem(const std::string& battleName) const {
        return items.getByName(battleName);
    }

    // A `group` under `user`/`battles`, added to the store's list; null
    // without a player record.
    static RkUserBattle* createRkUserBattle(const std::string& groupName);

    RkDataPropertyTemplate<RkStringStruct> name;
    RkVectorDataTemplate<RkUserBattleItem> items;
};

// The entries used of one instance battle.
class RkUserBattleInstance : public RkDataObjectBase {
public:
    bool init() override;
    // The server's entry limit minus the entries used.
    int getRemainCount() const;

    static RkUserBattleInstance* createRkUserBattleInstance(const std::string& instanceName,
                                                            int used);

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> count;
};
