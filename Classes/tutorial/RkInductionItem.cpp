/*
 * Turns a step's XML element into a condition tree and an action, and ties both to the player's
 * record. canDo() needs the two parts and a record still at 0; markDone() sets that record to 1,
 * which makes canDo() false from then on, for as long as it stays so.
 */
#include "Classes/tutorial/RkInductionItem.h"

#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/tutorial/RkInductionData.h"
#include "Classes/tutorial/RkInductionDo.h"
#include "Classes/tutorial/RkInductionUnlockItem.h"
#include "engine/Log.h"

RkInductionItem::~RkInductionItem() {
    if (_unlock) _unlock->release();
    if (_do) _do->release();
}

bool RkInductionItem::init() {
    id.bind(getXmlRoot(), "id");
    if (tinyxml2::XMLElement* unlock = RkDataBase::FindXmlChildByTag(getXmlRoot(), "unlock")) {
        _unlock = new RkInductionUnlockItem();
        _unlock->parseByXML(unlock);
        _unlock->init();
    }
    if (tinyxml2::XMLElement* action = RkDataBase::FindXmlChildByTag(getXmlRoot(), "do")) {
        _do = new RkInductionDo();
        _do->parseByXML(action);
        _do->init();
        // Set after the action's init(), which therefore can't rely on getInductionItem() yet.
        _do->setInductionItem(this);
    }
    return true;
}

std::string RkInductionItem::getTargetPath() const {
    return _unlock ? _unlock->name.getString() : std::string();
}

RkUserStateBase* RkInductionItem::getRecord() const {
    return RkInductionData::getRkInductionData()->getInductionRecord(id.get());
}

bool RkInductionItem::canDo() {
    if (!_unlock || !_do) return false;
    RkUserStateBase* record = getRecord();
    // The record comes before the tree, so a finished step costs no walk through its conditions.
    if (!record || record->state.get() != 0) return false;
    return _unlock->getUnlockState();
}

void RkInductionItem::markDone() {
    if (RkUserStateBase* record = getRecord()) record->state.set(1);
}

bool RkInductionItem::canDoInduction() {
    return canDo();
}

void RkInductionItem::doInduction(engine::Node* target) {
    if (!_do) return;
    engine::log("doInduction Id:%d", id.get());
    _do->doInduction(target);
}

void RkInductionItem::completedInduction() {
    markDone();
    engine::log("completedInduction Id:%d", id.get());
}
