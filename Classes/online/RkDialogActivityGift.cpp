/*
 * Describes two tabs and their marks to the base dialog, which builds, fills and switches them.
 */
#include "Classes/online/RkDialogActivityGift.h"

#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserGift.h"

RkDialogActivityGift* RkDialogActivityGift::create() {
    return engine::createWithInit<RkDialogActivityGift>();
}

RkDialogActivityGift::RkDialogActivityGift() {
    setJsonName("LayerDialogActivityGift.csb");
    setUIName("DialogActivityGift");
    RkUserData* user = RkUserData::getRkUserData();
    // The lambdas keep the user pointer and read the gift lists when called, so a refresh shows
    // the gifts as they are then. Each mark pairs a question with the event after which it is
    // asked again.
    setTabs("Panel_1",
            {giftListTab("btnEveryday", "button_100022", "everydayGiftList", "loadEverydayGift",
                         [user] { return giftsOf(user->everyday_gift); }),
             giftListTab("btnGrowth", "button_100023", "growthGiftList", "loadGrowthGift",
                         [user] { return giftsOf(user->growth_gift); })},
            {{"imgEverydayNewInfoMark", [user] { return user->isHaveCanGetEverydayGift(); },
              &user->everydayGiftStateChangeEvent},
             {"imgGrowthNewInfoMark", [user] { return user->isHaveCanGetGrowthGift(); },
              &user->growthGiftStateChangeEvent}});
}
