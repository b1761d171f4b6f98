/*
 * Keeps campaign stars and instance entry counts as objects bound to elements of the user
 * document. The create functions share one order: make the element, call init to bind the
 * properties, set the values, then add the object to its list. Links to the battle templates are
 * made in a separate pass that starts at the group, because an item does not hold its group's
 * name.
 */
#include "Classes/data/RkUserBattle.h"

#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkUserData.h"
#include "engine/Log.h"

bool RkUserBattleItem::init() {
    name.bind(getXmlRoot(), "name");
    star.bind(getXmlRoot(), "star");
    return true;
}

void RkUserBattleItem::loadBattleTemplate(const std::string& groupName) {
    // Cleared first, so a group or battle that is not in the tables leaves null and not an earlier
    // link.
    _battle = nullptr;
    RkBattleGroupTemplate* group =
        RkBattleData::getRkBattleData()->getBattles().getByName(groupName);
    if (group) _battle = group->battles.getByName(name.getString());
}

RkUserBattleItem* RkUserBattleItem::createRkUserBattleItem(RkUserBattle* group,
                                                           const std::string& battleName) {
    if (!group || !group->getXmlRoot()) return nullptr;
    auto* item = new RkUserBattleItem();
    item->parseByXML(group->getXmlRoot(), RkUserData::getRkUserData()->getDocument(), "item");
    // The sets below need the properties bound to the new element, so init cannot move after them.
    item->init();
    item->name.set(battleName);
    item->star.set(0);
    group->items.add(item);
    return item;
}

bool RkUserBattle::init() {
    name.bind(getXmlRoot(), "name");
    items.loadChilds(getXmlRoot());
    return true;
}

void RkUserBattle::loadBattleTemplate() {
    const std::string groupName = name.getString();
    for (RkUserBattleItem* item : items.getRows()) item->loadBattleTemplate(groupName);
}

RkUserBattle* RkUserBattle::createRkUserBattle(const std::string& groupName) {
    RkUserData* user = RkUserData::getRkUserData();
    tinyxml2::XMLElement* parent = user->battles.getXmlElement();
    if (!parent) {
        engine::log("user record: no battles element; progress of %s is not kept",
                    groupName.c_str());
        // Without a parent element there is nowhere to attach the group, so callers must be ready
        // for null.
        return nullptr;
    }
    auto* group = new RkUserBattle();
    group->parseByXML(parent, user->getDocument(), "group");
    group->init();
    group->name.set(groupName);
    user->battles.add(group);
    return group;
}

bool RkUserBattleInstance::init() {
    name.bind(getXmlRoot(), "name");
    count.bind(getXmlRoot(), "count");
    return true;
}

int RkUserBattleInstance::getRemainCount() const {
    // Not clamped: with a limit of 3 and 4 entries used the result is -1.
    return RkUserData::getRkUserData()->getConfigData("battle_instance_enter_max_count") -
           count.get();
}

RkUserBattleInstance* RkUserBattleInstance::createRkUserBattleInstance(
    const std::string& instanceName, int used) {
    RkUserData* user = RkUserData::getRkUserData();
    auto* row = new RkUserBattleInstance();
    tinyxml2::XMLElement* parent = user->battle_instance_count.getXmlElement();
    if (parent) {
        row->parseByXML(parent, user->getDocument(), "item");
    } else {
        // Without a player record the entry still answers (count 0) over an
        // element that is not part of the saved tree.
        row->parseByXML(user->getDocument()->NewElement("item"));
    }
    row->init();
    row->name.set(instanceName);
    row->count.set(used);
    // The row joins the list in both cases, so an entry that will not be saved can still be found
    // there.
    user->battle_instance_count.add(row);
    return row;
}
