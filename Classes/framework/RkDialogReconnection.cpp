/*
 * Offers a choice after a failed request: quit, or post it again. The owner hands over address and
 * body, which the dialog keeps as its own copies, so a resend does not depend on the
 * pending-request store still holding the failed entry.
 */
#include "Classes/framework/RkDialogReconnection.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "engine/Director.h"

RkDialogReconnection* RkDialogReconnection::create() {
    return engine::createWithInit<RkDialogReconnection>();
}

RkDialogReconnection::RkDialogReconnection() {
    setJsonName("LayerDialogReconnection.csb");
}

void RkDialogReconnection::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    bindButton("btnPlay",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickQuitEvent(s, t); });
    bindButton("btnClose",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickResendEvent(s, t); });
}

void RkDialogReconnection::onClickQuitEvent(engine::Ref* /*sender*/,
                                            engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    engine::Director::getInstance().end();
}

void RkDialogReconnection::onClickResendEvent(engine::Ref* /*sender*/,
                                              engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    if (RkNetWorkScene* scene = RkNetWorkScene::getNetWorkScene()) {
        // The empty prefix gives a tag such as "_8", with a store entry of its own. Without a
        // network scene nothing is sent, yet the dialog still closes.
        scene->SendMsg(_address, _body, "");
    }
    close();
}

void RkDialogReconnection::close() {
    removeThis();
}
