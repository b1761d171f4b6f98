/*
 * Builds the sign-in calendar once, when the layout has loaded, from the rows of the player's
 * record. Each day becomes a loaded row inside a cell, and the cell is what the list holds. Days
 * that change later are not followed here; opening the dialog again builds a new list.
 */
#include "Classes/online/RkDialogSignIn.h"

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSignIn.h"
#include "Classes/online/RkWidgetSignInItem.h"
#include "engine/ui/ListView.h"

RkDialogSignIn* RkDialogSignIn::create() {
    return engine::createWithInit<RkDialogSignIn>();
}

void RkDialogSignIn::registerWithHome() {
    RkMainUIOpeners::setDialogCreator(RkMainUIDialogKind::SignIn,
                                      []() -> RkDialogBase* { return RkDialogSignIn::create(); });
}

RkDialogSignIn::RkDialogSignIn() {
    setJsonName("LayerDialogSignIn.csb");
    setUIName("SignIn");
}

void RkDialogSignIn::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkDialogBase::onAfterLoadJsonWithUI(root);
    if (auto* list = findWidget<engine::ui::ListView>("lstSignIn")) {
        list->removeAllItems();
        for (RkUserSignIn* day : RkUserData::getRkUserData()->sign_in.getRows()) {
            RkWidgetSignInItem* row = RkWidgetSignInItem::create();
            engine::ui::Layout* cell = engine::ui::Layout::create();
            // A day whose row or cell cannot be made is left out, and the others still appear.
            if (!row || !cell) continue;
            // The record is set before the load, so it is already there when the row's load
            // handlers run.
            row->record.set(day);
            row->loadJsonWithUI();
            row->setName(RkString::FormatString("widgetSignIn_%d", day->id.get()));
            // The size is known only after the load. A row without a layout root leaves the cell
            // at the size it was created with.
            if (engine::ui::Layout* rowRoot = row->getUIRoot())
                cell->setContentSize(rowRoot->contentSize());
            cell->addChild(row);
            list->pushBackCustomItem(cell);
        }
    }
    // Outside the list check, so the dialog can be closed even when the layout has no "lstSignIn".
    bindEvent();
}

void RkDialogSignIn::bindEvent() {
    bindButton("btnClose",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickCloseEvent(s, t); });
}

void RkDialogSignIn::onClickCloseEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkDialogBase::close();
}
