#pragma once

#include <vector>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkAwardItem.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkDataTableInstance.h"

// One goods row of the shop with the reward it gives.
class RkGoodsTemplate : public RkDataObjectBase {
public:
    bool init() override;

    bool hasGoods(int type);
    bool hasGoods(const std::vector<int>& types);

    RkDataPropertyTemplate<int> id;
    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> price;
    RkDataPropertyTemplate<int> discount_price;
    RkDataPropertyTemplate<int> num;
    // Over the child element "award"; its row is built on first use.
    RkDataPropertyTemplate<RkAwardItem> award;
};

// "xml/shop.xml": goods for game money ("shop") and for real money ("pay").
class RkShopData : public RkDataBase {
public:
    static RkShopData* getRkShopData() { return RkDataTableInstance<RkShopData>::get(); }
    static void destroyRkShopData() { RkDataTableInstance<RkShopData>::destroy(); }

    bool init() override;

    // Every "shop" row whose reward type is one of types, in list order.
    void getGoodsByType(std::vector<RkGoodsTemplate*>& out, const std::vector<int>& types) const;

    const RkVectorDataTemplate<RkGoodsTemplate>& getShop() const { return _shop; }
    const RkVectorDataTemplate<RkGoodsTemplate>& getPay() const { return _pay; }

private:
    friend class RkDataTableInstance<RkShopData>;
    RkShopData();

    RkVectorDataTemplate<RkGoodsTemplate> _shop;
    RkVectorDataTemplate<RkGoodsTemplate> _pay;
};
