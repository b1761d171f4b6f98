/*
 * Describes four tabs to the base dialog: two with contents of their own, written out here, and
 * two plain gift lists. Their order in the setTabs call fixes their indexes, so the first-payment
 * gift is the one shown on opening.
 */
#include "Classes/online/RkDialogPrivilegeGift.h"

#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserGift.h"
#include "Classes/online/RkWidgetActivityGift.h"
#include "Classes/online/RkWidgetFirstPayGift.h"

RkDialogPrivilegeGift* RkDialogPrivilegeGift::create() {
    return engine::createWithInit<RkDialogPrivilegeGift>();
}

RkDialogPrivilegeGift::RkDialogPrivilegeGift() {
    setJsonName("LayerDialogPrivilegeGift.csb");
    setUIName("DialogPrivilegeGift");
    RkUserData* user = RkUserData::getRkUserData();
    // The null reload key makes onGiftTakenEvent return early for this tab; its content is renewed
    // through refresh when the tab is shown.
    Tab firstPay{"btnFirstPay",
                 "button_100026",
                 "firstPayGift",
                 nullptr,
                 [user]() -> RkUILayout* {
                     RkWidgetFirstPayGift* widget = RkWidgetFirstPayGift::create();
                     // The gift is set at creation, before showTab loads the layout and calls
                     // showGift.
                     if (widget) widget->gift.set(user->first_pay_gift.getObject());
                     return widget;
                 },
                 [](RkUILayout* content) {
                     // Paying changes what it offers, so it is shown anew.
                     if (auto* widget = dynamic_cast<RkWidgetFirstPayGift*>(content))
                         widget->showGift();
                 }};
    // The refresh does nothing but must be present: showTab calls it unchecked, and an empty
    // std::function would throw.
    Tab code{"btnActivity",
             "button_100027",
             "giftCode",
             nullptr,
             []() -> RkUILayout* { return RkWidgetActivityGift::create(); },
             [](RkUILayout*) {}};
    // Three marks serve four tabs, as the gift-code tab has none. The event addresses are kept
    // until the dialog drops its subscriptions, so the user record must outlive it.
    setTabs("panContainer",
            {firstPay, code,
             giftListTab("btnVip", "button_100028", "vipGiftList", "loadVIPGift",
                         [user] { return giftsOf(user->vip_gift); }),
             giftListTab("btnMission", "button_100029", "missionGiftList", "loadMissionGift",
                         [user] { return giftsOf(user->mission_gift); })},
            {{"imgFirstPayNewInfoMark", [user] { return user->isHaveCanGetFirstPayGift(); },
              &user->firstPayGiftStateChangeEvent},
             {"imgVipNewInfoMark", [user] { return user->isHaveCanGetVipGift(); },
              &user->vipGiftStateChangeEvent},
             {"imgMissionNewInfoMark", [user] { return user->isHaveCanGetMissionGift(); },
              &user->missionGiftStateChangeEvent}});
}
