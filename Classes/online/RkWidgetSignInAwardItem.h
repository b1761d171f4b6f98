#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkUILayout.h"

class RkAwardItem;

// One award of a sign-in day: the icon of its type in "imgAward" and its
// amount in "txtAward". Set award before loading.
class RkWidgetSignInAwardItem : public RkUILayout {
public:
    static RkWidgetSignInAwardItem* create();
    RkWidgetSignInAwardItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    RkDataPropertyDefaultTemplate<RkAwardItem*> award{nullptr};
};
