/*
 * Builds and empties a defensive layout that lives both in memory and in an XML document. init
 * ties the three lists to the "super", "soldier" and "other" elements, which then serve as the
 * default parents for new rows, so it has to run before anything is created. A create call checks
 * its input, has newRow make and bind an element, writes the values through the bound properties
 * and adds the finished row to its list. Rows point into the document, so clearAllData has to
 * empty both sides together.
 */
#include "Classes/data/RkPVPData.h"

#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "engine/Log.h"

namespace {

// A new row over a new "item" element under parent, bound before any value
// is written, so that each value is set (and raised) through its property.
template <class Row>
Row* newRow(tinyxml2::XMLElement* parent) {
    // A null parent gives a null row, which the create methods hand on to their callers.
    if (!parent) return nullptr;
    Row* row = new Row();
    // parseByXML has to come before init, because init binds the properties to the element that
    // getXmlRoot returns. The document is taken from parent, so the new element belongs to the
    // same one.
    row->parseByXML(parent, parent->GetDocument(), "item");
    row->init();
    return row;
}

// Writes the zeros out for a new unit. speed_off stands apart because it is a float property and
// cannot join the list of int ones.
void zeroBonuses(RkUserSoldierBase* unit) {
    for (RkDataPropertyTemplate<int>* bonus : {&unit->hp_off, &unit->def_off, &unit->dodge_off,
                                               &unit->att_off, &unit->hit_off, &unit->curr_merit}) {
        bonus->set(0);
    }
    unit->speed_off.set(0.f);
}

// Takes the source by its base type, so that hero and soldier templates can share it. Weapon,
// type, level, people counts and names are left to the callers.
void copyFigures(RkUserSoldierBase* unit, const RkSoldierBase& from) {
    unit->lock_id.set(from.lock_id.get());
    unit->oil.set(from.oil.get());
    unit->icon.set(RkStringStruct(from.icon.getString()));
    unit->hp.set(from.hp.get());
    unit->def.set(from.def.get());
    unit->speed.set(from.speed.get());
    unit->dodge.set(from.dodge.get());
    unit->att.set(from.att.get());
    unit->hit.set(from.hit.get());
    unit->ai_name.set(from.ai_name.get());
    unit->merit.set(from.merit.get());
}

}  // namespace

bool RkPVPSuper::init() {
    RkUserSuper::init();
    point.bind(getXmlRoot(), "point");
    return true;
}

bool RkPVPSoldier::init() {
    RkUserSoldier::init();
    point.bind(getXmlRoot(), "point");
    return true;
}

bool RkPVPOtherTemplate::init() {
    type.bind(getXmlRoot(), "type");
    point.bind(getXmlRoot(), "point");
    direction.bind(getXmlRoot(), "direction");
    return true;
}

bool RkPVPData::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    // With a null root the document is null as well, instead of being read through a null pointer.
    tinyxml2::XMLDocument* document = e ? e->GetDocument() : nullptr;
    super.loadChilds(RkDataObjectBase::createNode(e, document, "super"));
    soldier.loadChilds(RkDataObjectBase::createNode(e, document, "soldier"));
    other.loadChilds(RkDataObjectBase::createNode(e, document, "other"));
    return true;
}

// The rows go first, since they are bound to the child elements that DeleteChildren then frees.
// The list elements are still known after clear, so units can be created again without another
// init.
void RkPVPData::clearAllData() {
    super.clear();
    soldier.clear();
    other.clear();
    for (tinyxml2::XMLElement* list :
         {super.getXmlElement(), soldier.getXmlElement(), other.getXmlElement()}) {
        if (list) list->DeleteChildren();
    }
}

// A parent whose element the layout's list can take in.
bool RkPVPData::canTakeFrom(tinyxml2::XMLElement* parent, tinyxml2::XMLElement* list,
                            const std::string& name) {
    if (!parent) {
        engine::log("layout unit %s skipped: no parent element", name.c_str());
        return false;
    }
    // tinyxml2 links a node only within its own document, so a row made elsewhere could not move
    // under the list's element. A list without an element passes this check.
    if (list && list->GetDocument() != parent->GetDocument()) {
        engine::log("layout unit %s skipped: its parent is in another document", name.c_str());
        return false;
    }
    return true;
}

RkPVPSuper* RkPVPData::createRkPVPSuper(RkSuperTemplate* superTemplate, const std::string& name) {
    // The list's own element is the parent here. If the list has none, the null parent is refused
    // and logged by canTakeFrom.
    return createRkPVPSuper(superTemplate, name, super.getXmlElement());
}

RkPVPSuper* RkPVPData::createRkPVPSuper(RkSuperTemplate* superTemplate, const std::string& name,
                                        tinyxml2::XMLElement* parent) {
    // The checks come before newRow, so a refused unit leaves no half-filled element in the
    // document.
    if (!superTemplate) {
        engine::log("layout hero %s skipped: no hero template", name.c_str());
        return nullptr;
    }
    if (!canTakeFrom(parent, super.getXmlElement(), name)) return nullptr;
    RkPVPSuper* hero = newRow<RkPVPSuper>(parent);
    if (!hero) return nullptr;
    hero->peoples_max.set(1);
    hero->curr_peoples.set(1);
    hero->level.set(1);
    // The weapon first: equipping rewrites "type", which a hero keeps at 1.
    hero->weapon_name.set(RkStringStruct(superTemplate->weapon_name.getString()));
    hero->type.set(1);
    // name is the unit's own, while title keeps the template's name and so tells which template
    // the unit came from.
    hero->name.set(RkStringStruct(name));
    hero->title.set(RkStringStruct(superTemplate->name.getString()));
    copyFigures(hero, *superTemplate);
    hero->weapon_pref.set(RkStringStruct(""));
    hero->weapon_pref_add.set(0);
    zeroBonuses(hero);
    // Has to follow the weapon and copyFigures, as RkSoldierBase::getMaxHp adds the weapon's hp to
    // the unit's own.
    hero->curr_hp.set(hero->getMaxHp());
    hero->head_img.set(RkStringStruct(""));
    // The create call takes no position, so the unit starts at "0,0".
    hero->point.set(RkStringStruct("0,0"));
    super.add(hero);
    return hero;
}

RkPVPSoldier* RkPVPData::createRkPVPSoldier(RkSoldierTemplate* soldierTemplate,
                                            const std::string& name) {
    return createRkPVPSoldier(soldierTemplate, name, soldier.getXmlElement());
}

RkPVPSoldier* RkPVPData::createRkPVPSoldier(RkSoldierTemplate* soldierTemplate,
                                            const std::string& name, tinyxml2::XMLElement* parent) {
    if (!soldierTemplate) {
        engine::log("layout squad %s skipped: no soldier template", name.c_str());
        return nullptr;
    }
    if (!canTakeFrom(parent, soldier.getXmlElement(), name)) return nullptr;
    RkPVPSoldier* squad = newRow<RkPVPSoldier>(parent);
    if (!squad) return nullptr;
    squad->weapon_name.set(RkStringStruct(soldierTemplate->weapon_name.getString()));
    squad->other_weapon_name.set(RkStringStruct(soldierTemplate->other_weapon_name.getString()));
    // A squad starts at full strength: a template with peoples 8 gives 8 of 8.
    squad->peoples_max.set(soldierTemplate->peoples.get());
    squad->curr_peoples.set(soldierTemplate->peoples.get());
    squad->level.set(1);
    // Written after the weapon, because equipping rewrites the type here too and the template's
    // type has to win.
    squad->type.set(soldierTemplate->type.get());
    copyFigures(squad, *soldierTemplate);
    squad->name.set(RkStringStruct(name));
    squad->title.set(RkStringStruct(soldierTemplate->name.getString()));
    squad->att_angle.set(0);
    squad->ammos.set(0);
    zeroBonuses(squad);
    squad->point.set(RkStringStruct("0,0"));
    soldier.add(squad);
    return squad;
}

// The list's own element is the parent, so no document check is needed; a list without an element
// gives null, with no log line. The type and the position text are stored as given.
RkPVPOtherTemplate* RkPVPData::createRkPVPOtherTemplate(int type, const std::string& point,
                                                        int direction) {
    RkPVPOtherTemplate* item = newRow<RkPVPOtherTemplate>(other.getXmlElement());
    if (!item) return nullptr;
    item->type.set(type);
    item->point.set(RkStringStruct(point));
    item->direction.set(direction);
    other.add(item);
    return item;
}
