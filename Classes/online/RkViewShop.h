#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkJsonData.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkViewBase.h"

class RkWidgetShopGoodsItem;

// The shop: the goods bought with game money ("Shop") or the money page of
// goods bought with real money ("Pay") in a grid of at least 18 cells, rows
// of 6. It is the game's end of the payment notifications of the app's
// Java part: it reports each payment to the server (300065), which alone
// credits the money; the player's money becomes what the server answers.
class RkViewShop : public RkViewBase {
public:
    static constexpr int kReportType = 300065;
    static constexpr int kCellsPerRow = 6;
    static constexpr int kMinimumCells = 18;
    static constexpr float kCellWidth = 184.f;
    static constexpr float kCellHeight = 180.f;
    static constexpr float kRowGap = 10.f;

    static RkViewShop* create();
    // The live shop view, or null.
    static RkViewShop* getViewShop();
    // Registers the view for the home screen's shop kind (unless an opener
    // is registered already) and as the bridge's payment receiver.
    static void registerWithHome();

    RkViewShop();
    ~RkViewShop() override;

    // Before loading: the goods list (true) or the money page (false).
    void isShop(bool flag);
    bool getIsShop() const { return _isShop; }

    // The payment notifications: the first binds the order to the goods,
    // the second asks for the money.
    void pay(int goodsId, const std::string& orderId, const std::string& billNumber);
    void paySuccess(const std::string& goodsCode, const std::string& orderId,
                    const std::string& billNumber);

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    // The grid's cells, in order (fillers included).
    const std::vector<RkWidgetShopGoodsItem*>& getCells() const { return _cells; }

private:
    void loadGoods();
    // A payment report without its "shop_id", which each report gives in
    // its own form.
    static RkJsonData reportOf(int type, const std::string& orderId, const std::string& billNumber);
    void onNetCallEvent(engine::Ref* event);

    bool _isShop = true;
    std::vector<RkWidgetShopGoodsItem*> _cells;
    RkScreenReply _reply;
};
