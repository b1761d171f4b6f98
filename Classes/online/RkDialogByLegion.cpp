/*
 * Shows the legion description and leads the player on to a web page. The create and join buttons
 * differ in address and event and meet in openPage, which opens the page, raises the event and
 * closes the dialog. The events therefore tell that a page was opened, not that a legion was
 * created or joined.
 */
#include "Classes/online/RkDialogByLegion.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkWebView.h"
#include "engine/ui/Text.h"

RkDialogByLegion* RkDialogByLegion::create() {
    return engine::createWithInit<RkDialogByLegion>();
}

void RkDialogByLegion::registerWithHome() {
    RkMainUIOpeners::setDialogCreator(RkMainUIDialogKind::Legion,
                                      []() -> RkDialogBase* { return RkDialogByLegion::create(); });
}

RkDialogByLegion::RkDialogByLegion() {
    setJsonName("LayerDialogByLegion.csb");
    setUIName("DialogByLegion");
}

void RkDialogByLegion::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    // The base goes first, because the label and the buttons are looked up in the loaded layout.
    RkDialogBase::onAfterLoadJsonWithUI(root);
    if (auto* desc = findWidget<engine::ui::Text>("txtDesc")) {
        desc->setString(RkConfigData::getRkConfigData()->getString("MSG_NEW_LEGION_DESC"));
    }
    bindEvent();
}

// The lambdas go through the virtual handlers, so a subclass can change a click without binding
// the button again.
void RkDialogByLegion::bindEvent() {
    using engine::Ref;
    using engine::ui::TouchEventType;
    bindButton("btnCreate",
               [this](Ref* sender, TouchEventType type) { onClickCreateEvent(sender, type); });
    bindButton("btnAdd",
               [this](Ref* sender, TouchEventType type) { onClickAddEvent(sender, type); });
    bindButton("btnClose",
               [this](Ref* sender, TouchEventType type) { onClickCloseEvent(sender, type); });
}

void RkDialogByLegion::onClickCreateEvent(engine::Ref* /*sender*/,
                                          engine::ui::TouchEventType type) {
    // One press reports several touch types; acting on Ended alone gives one page per click.
    if (type != engine::ui::TouchEventType::Ended) return;
    openPage(RkBattleHttpData::getHttpData()->getCreateLegionUrl(), createEvent);
}

void RkDialogByLegion::onClickAddEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    openPage(RkBattleHttpData::getHttpData()->getJoinLegionUrl(), joinEvent);
}

// The event is raised before the close, so subscribers run while the dialog is still open.
void RkDialogByLegion::openPage(const std::string& address, RkEventHandlerBase& event) {
    RkUtility::playEffect("button");
    RkWebView::OpenUrl(address);
    event.raiseEvent(nullptr);
    RkDialogBase::close();
}

void RkDialogByLegion::onClickCloseEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkDialogBase::close();
}
