#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkViewBase.h"

// A view opened over another one, as the fight-mode page opens the league
// view and the league view the battle choice view: the parent keeps it in
// a slot until its close end, and a close request of the parent closes the
// child first.
namespace RkChildView {

// Gives child its view type, hands its close end to onCloseEnd of parent,
// adds it over parent and loads it. Without a child the parent opens again
// at once.
template <class T>
void open(T* parent, RkViewBase* child, RkViewBaseType type, void (T::*onCloseEnd)(engine::Ref*),
          RkDataPropertyDefaultTemplate<RkViewBase*>& slot) {
    if (!child) {
        parent->onOpenView();
        return;
    }
    child->viewType.set(type);
    child->getCloseEventSource().addEvent(parent, onCloseEnd);
    parent->addChild(child);
    child->loadJsonWithUI();
    slot.set(child);
}

// The child's close end: the slot empties and the parent opens again.
inline void closed(RkViewBase* parent, RkDataPropertyDefaultTemplate<RkViewBase*>& slot) {
    slot.set(nullptr);
    parent->onOpenView();
}

// With a child open, asks it to close and gives true.
inline bool closeOpen(RkDataPropertyDefaultTemplate<RkViewBase*>& slot) {
    RkViewBase* child = slot.get();
    if (!child) return false;
    child->onCloseView();
    return true;
}

}  // namespace RkChildView
