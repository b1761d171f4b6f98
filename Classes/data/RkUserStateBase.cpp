/*
 * Creates id and state records for two player lists, modules and tutorial steps, through one
 * shared helper; only the target list differs.
 */
#include "Classes/data/RkUserStateBase.h"

#include "Classes/data/RkUserData.h"

namespace {

RkUserStateBase* createState(RkVectorDataTemplate<RkUserStateBase>& list, int state, int id) {
    RkUserData* user = RkUserData::getRkUserData();
    tinyxml2::XMLElement* parent = list.getXmlElement();
    if (!parent) return nullptr;
    auto* row = new RkUserStateBase();
    row->parseByXML(parent, user->getDocument(), "item");
    row->init();
    // Set through the bound properties, hence after init(), and before add(), so whoever reacts to
    // the addition sees the final id and state.
    row->state.set(state);
    row->id.set(id);
    list.add(row);
    return row;
}

}  // namespace

bool RkUserStateBase::init() {
    state.bind(getXmlRoot(), "state");
    id.bind(getXmlRoot(), "id");
    return true;
}

RkUserStateBase* RkUserStateBase::createRkUserModuelState(int state, int id) {
    return createState(RkUserData::getRkUserData()->moduel, state, id);
}

RkUserStateBase* RkUserStateBase::createRkUserInductionState(int state, int id) {
    return createState(RkUserData::getRkUserData()->induction, state, id);
}
