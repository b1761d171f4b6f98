/*
 * Opens a small shop for the resource types a cost was short of. The quick shop calls showDialog
 * with the type codes; it loads the layout, fills the goods list, puts the dialog on the next
 * scene and centres it. Loading must come before loadGoods, which looks up the list in the layout.
 */
#include "Classes/online/RkDialogTempShop.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkShopData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkQuickShop.h"
#include "Classes/online/RkWidgetShopGoodsItem.h"
#include "engine/ui/ListView.h"

namespace {
// Draws the dialog above the scene's children of lower order.
const int kDialogZ = 1000;
}  // namespace

RkDialogTempShop* RkDialogTempShop::create() {
    return engine::createWithInit<RkDialogTempShop>();
}

RkDialogTempShop::RkDialogTempShop() {
    setJsonName("LayerDialogTempShop.csb");
    setUIName("DialogTempShop");
}

void RkDialogTempShop::registerWithQuickShop() {
    RkQuickShop::setOpener([](const std::vector<int>& codes) { showDialog(codes); });
}

RkDialogTempShop* RkDialogTempShop::showDialog(const std::vector<int>& codes) {
    RkDialogTempShop* dialog = create();
    if (!dialog) return nullptr;
    dialog->loadJsonWithUI();
    dialog->loadGoods(codes);
    // Without a next scene the dialog is still filled and returned, but has no parent.
    if (RkGameSceneBase* scene = RkGameSceneBase::getNextScene()) {
        scene->addChild(dialog, kDialogZ);
    }
    dialog->placeAtWindowCentre();
    return dialog;
}

void RkDialogTempShop::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkDialogBase::onAfterLoadJsonWithUI(root);
    // The dialog adds itself first, so the check that follows already knows of it.
    addInductionUI(this);
    checkIndcutions(false);
    bindEvent();
}

void RkDialogTempShop::bindEvent() {
    bindButton("btnClose", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickCloseEvent(sender, type);
    });
}

void RkDialogTempShop::onClickCloseEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // showDialog put it straight on the scene, and it leaves through removeThis instead of
    // RkDialogBase::close.
    removeThis();
}

void RkDialogTempShop::loadGoods(const std::vector<int>& codes) {
    auto* list = findWidget<engine::ui::ListView>("lstGoods");
    // Without the list nothing is queried or built, and the dialog stays open without goods.
    if (!list) return;
    list->removeAllItems();
    std::vector<RkGoodsTemplate*> rows;
    RkShopData::getRkShopData()->getGoodsByType(rows, codes);
    for (RkGoodsTemplate* row : rows) {
        RkWidgetShopGoodsItem* item = RkWidgetShopGoodsItem::create();
        if (!item) continue;
        item->goods.set(row);
        item->setName("widgetGoods_" + std::to_string(row->id.get()));
        item->loadJsonWithUI();
        // Scaling changes the drawing but not the content size by which the list places its items,
        // so the size is shrunk as well: 200 by 100 becomes 180 by 90. It is read after the load,
        // which gives the item its size.
        item->setScale(kItemScale);
        const engine::Size size = item->contentSize();
        item->setContentSize(engine::Size(size.width * kItemScale, size.height * kItemScale));
        list->pushBackCustomItem(item);
    }
}
