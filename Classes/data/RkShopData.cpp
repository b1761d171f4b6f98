/*
 * Reads the goods of the "shop" and "pay" lists and picks shop goods by the type of reward they
 * give. getGoodsByType asks each row through hasGoods, which looks at the row's award object.
 */
#include "Classes/data/RkShopData.h"

#include <algorithm>

bool RkGoodsTemplate::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    id.bind(e, "id");
    name.bind(e, "name");
    price.bind(e, "price");
    discount_price.bind(e, "discount_price");
    num.bind(e, "num");
    award.bind(RkDataBase::FindXmlChildByTag(e, "award"));
    return true;
}

// A row without an award object matches no type.
bool RkGoodsTemplate::hasGoods(int type) {
    RkAwardItem* item = award.getObject();
    return item && item->type.get() == type;
}

// An empty types list matches nothing.
bool RkGoodsTemplate::hasGoods(const std::vector<int>& types) {
    return std::any_of(types.begin(), types.end(), [this](int type) { return hasGoods(type); });
}

RkShopData::RkShopData() {
    setFilePath(RkString("xml/shop.xml"));
}

bool RkShopData::init() {
    _shop.loadChilds(findChildByTag("shop"));
    _pay.loadChilds(findChildByTag("pay"));
    return true;
}

void RkShopData::getGoodsByType(std::vector<RkGoodsTemplate*>& out,
                                const std::vector<int>& types) const {
    // Only the "shop" list is searched, and out keeps what it already held.
    for (RkGoodsTemplate* goods : _shop.getRows()) {
        if (goods->hasGoods(types)) out.push_back(goods);
    }
}
