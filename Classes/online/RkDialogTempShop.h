#pragma once

#include <vector>

#include "Classes/framework/RkDialogBase.h"

// The quick shop: the goods of the shop whose reward is of one of the
// missing resource types, opened by a cost that cannot be paid. It stands
// beside the current dialog rather than replacing it, and buying in it
// works as in the shop.
class RkDialogTempShop : public RkDialogBase {
public:
    static constexpr float kItemScale = 0.9f;

    // Creates, loads and fills the dialog and adds it to the next scene.
    static RkDialogTempShop* showDialog(const std::vector<int>& codes);
    // Makes showDialog the quick shop that cost checks open.
    static void registerWithQuickShop();
    static RkDialogTempShop* create();
    RkDialogTempShop();

    virtual void onClickCloseEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void bindEvent();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void loadGoods(const std::vector<int>& codes);
};
