/*
 * Drives an integer property's roll from a scene node: a timer fires every kStepSeconds and, while
 * rolling, passes the step back to the property.
 */
#include "Classes/Utility/RkDataPropertyTemplateUtil.h"

RkDataPropertyTemplateUtil* RkDataPropertyTemplateUtil::create(
    RkDataPropertyTemplate<int>* property) {
    return engine::createWithInit<RkDataPropertyTemplateUtil>(property);
}

bool RkDataPropertyTemplateUtil::init() {
    schedule(&RkDataPropertyTemplateUtil::updateData, kStepSeconds);
    return true;
}

void RkDataPropertyTemplateUtil::updateData(float seconds) {
    if (_rolling && _property) _property->updateData(seconds);
}

void RkDataPropertyTemplateUtil::detachFromProperty() {
    // Cleared first so a late timer call cannot reach a property being destroyed; release() comes
    // last because it may delete this node.
    _property = nullptr;
    _rolling = false;
    removeFromParent();
    release();
}

template <>
void RkDataPropertyTemplate<int>::createUtil(engine::Node* hostNode) {
    if (_util || !hostNode) return;
    RkDataPropertyTemplateUtil* util = RkDataPropertyTemplateUtil::create(this);
    if (!util) return;
    // The property keeps its own reference, so the display outlives a host
    // that goes first and is detached safely later.
    util->retain();
    hostNode->addChild(util);
    _util = util;
    // Parking on the current value makes get() return the same number until set() names a new
    // target.
    _target = RkXmlValueCodec<int>::read(RkXmlValue::attributeText(_element, _attName.c_str()));
    _parked = true;
}
