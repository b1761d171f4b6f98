/*
 * Creates the guns and tanks a player owns, copies them for a line-up and runs their production
 * timer. Both kinds share the helpers and differ in list, element tag and template table. Creation
 * writes the row's values to a new element, binds it, starts the timer and then adds the unit to
 * its list. Afterwards resetTime() has to be called repeatedly, since nothing else here brings
 * `time` down or reports the end.
 */
#include "Classes/data/RkUserTank.h"

#include "Classes/Utility/RkTimeSource.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkUserData.h"
#include "engine/Log.h"

namespace {

// A new owned gun or tank appended to its list; null without a record.
template <class T>
T* createOwned(RkVectorDataTemplate<T>& list, const char* tag, RkArmamentBase* row, int seconds) {
    if (!row) return nullptr;
    tinyxml2::XMLElement* parent = list.getXmlElement();
    if (!parent) {
        engine::log("user record: no list element for a new %s; not created", tag);
        return nullptr;
    }
    T* record = new T();
    record->parseByXML(parent, RkUserData::getRkUserData()->getDocument(), tag);
    RkUserArmament::writeRowValues(*row, record->getXmlRoot());
    // Written before init(), so the bound `id` starts with the drawn value.
    record->getXmlRoot()->SetAttribute("id", static_cast<int>(RkUtility::getRandom()));
    record->init();
    // `time` keeps the row's figure until the first upkeep counts it down.
    record->startProduction(seconds);
    list.add(record);
    return record;
}

// Unlike createOwned() this keeps the unit's own id, starts no production and adds the copy to no
// list, so the caller holds it.
template <class T>
T* copyOwned(const T& unit, tinyxml2::XMLElement* parent, const char* tag) {
    if (!parent) return nullptr;
    T* copy = new T();
    copy->parseByXML(parent, parent->GetDocument(), tag);
    copy->getXmlRoot()->SetAttribute("id", unit.id.get());
    RkUserArmament::writeRowValues(unit, copy->getXmlRoot());
    copy->init();
    return copy;
}

}  // namespace

bool RkUserArmament::init() {
    RkArmamentBase::init();
    loadByFactory();
    loadByUser();
    // The name must be loaded before this lookup. findTemplate() is virtual, so a tank and a gun
    // each search their own table.
    _template = findTemplate(name.getString());
    return true;
}

// Shows the new remaining time at once, whereas startProduction() moves only the end time and
// leaves `time` as it was.
void RkUserArmament::setProductionEndTime(int seconds) {
    time.set(seconds);
    _productionEnd = RkTimeSource::now() + seconds;
}

void RkUserArmament::startProduction(int seconds) {
    _productionEnd = RkTimeSource::now() + seconds;
}

// True only on the call that finds production finished; an end time of 0 means none is running.
// With 90 seconds set, a call after 30 writes 60 and returns false, the first call at 90 or later
// writes 0 and returns true, and the next returns false. A production of 0 seconds also finishes
// through this call.
bool RkUserArmament::resetTime() {
    if (_productionEnd == 0) return false;
    const time_t now = RkTimeSource::now();
    if (now < _productionEnd) {
        time.set(static_cast<int>(_productionEnd - now));
        return false;
    }
    time.set(0);
    _productionEnd = 0;
    return true;
}

// The source may be a table row or an owned unit, as in copyOwned(). `id` is therefore not written
// here; each caller supplies its own.
void RkUserArmament::writeRowValues(const RkArmamentBase& row, tinyxml2::XMLElement* to) {
    to->SetAttribute("name", row.name.getCString());
    to->SetAttribute("lock_id", row.lock_id.get());
    to->SetAttribute("icon", row.icon.getCString());
    to->SetAttribute("type", row.type.get());
    to->SetAttribute("hp", row.hp.get());
    to->SetAttribute("def", row.def.get());
    to->SetAttribute("speed", row.speed.get());
    to->SetAttribute("dodge", row.dodge.get());
    to->SetAttribute("att", row.att.get());
    to->SetAttribute("hit", row.hit.get());
    to->SetAttribute("att_angle", row.att_angle.get());
    to->SetAttribute("oil", row.oil.get());
    to->SetAttribute("ammos", row.ammos.get());
    to->SetAttribute("time", row.time.get());
    to->SetAttribute("peoples", row.peoples.get());
}

RkArmamentBase* RkUserTank::findTemplate(const std::string& rowName) const {
    return RkArmamentData::getRkArmamentData()->getTanks().getByName(rowName);
}

RkUserTank* RkUserTank::createRkUserTank(RkArmamentBase* tankTemplate, int seconds) {
    return createOwned(RkUserData::getRkUserData()->tanks, "tank", tankTemplate, seconds);
}

RkUserTank* RkUserTank::createRkUserTank(const RkUserTank& tank, tinyxml2::XMLElement* parent) {
    return copyOwned(tank, parent, "tank");
}

// Gun names are looked up among the gunnery rows only, so a tank row of the same name is not
// picked up.
RkArmamentBase* RkUserGunnery::findTemplate(const std::string& rowName) const {
    return RkArmamentData::getRkArmamentData()->getGunnerys().getByName(rowName);
}

RkUserGunnery* RkUserGunnery::createRkUserGunnery(RkArmamentBase* gunTemplate, int seconds) {
    return createOwned(RkUserData::getRkUserData()->gunnerys, "gunnery", gunTemplate, seconds);
}

RkUserGunnery* RkUserGunnery::createRkUserGunnery(const RkUserGunnery& gun,
                                                  tinyxml2::XMLElement* parent) {
    return copyOwned(gun, parent, "gunnery");
}
