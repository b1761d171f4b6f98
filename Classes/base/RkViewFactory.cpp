/*
 * Builds the factory's model buttons and production line, and turns a tap on a model into a new
 * unit. A tap passes the production limits and the check for free men, then a dialog; its
 * confirmation either makes a gun on the spot or sends a tank request whose reply comes back
 * through onNetCallEvent. Both routes end alike: create the unit, take its men, rebuild the line,
 * scroll to the model and refresh the production mark. The reply subscription starts in the
 * constructor and is dropped in cleanup, while the player data subscriptions run from loading to
 * destruction.
 */
#include "Classes/base/RkViewFactory.h"

#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkDialogByFactory.h"
#include "Classes/base/RkSkillRules.h"
#include "Classes/base/RkWidgetTank.h"
#include "Classes/base/RkWidgetTankButton.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "engine/Log.h"
#include "engine/ui/ListView.h"

namespace {

// The boundary belongs to the guns: type 400 is a gun, 401 is a tank. The same test chooses the
// limit check in onClickTank and the local or server route in onProduction, so the two cannot
// disagree about a model.
bool isGun(const RkArmamentBase* row) {
    return row->type.get() <= 400;
}

// A model is tied to its unlock state by lock_id, not by its own name. A player without a state
// record for that id counts as not having obtained the model.
bool obtained(const RkArmamentBase* row) {
    RkUserStateBase* state = RkUserData::getRkUserData()->getModuelStateById(row->lock_id.get());
    return state && state->state.get() == RkSkillRules::kObtainedState;
}

// A list item: a plain layout of the widget's size holding it.
engine::ui::Layout* wrapped(RkUILayout* widget, int tag) {
    auto* holder = engine::ui::Layout::create();
    holder->setContentSize(widget->contentSize());
    // The tag is how the widget is found again inside its holder. The production line uses
    // kItemTag for that; the model buttons pass -1 as they are not looked up later. Both callers
    // load the widget's layout before wrapping it, so its size can be copied to the holder.
    holder->addChild(widget, 0, tag);
    return holder;
}

// Returns the first row with that name, or null when none matches, which the reply handler uses to
// reject unknown tanks.
template <class T>
T* rowNamed(const RkVectorDataTemplate<T>& rows, const std::string& name) {
    for (T* row : rows.getRows()) {
        if (row->name.getString() == name) return row;
    }
    return nullptr;
}

}  // namespace

RkViewFactory* RkViewFactory::create() {
    return engine::createWithInit<RkViewFactory>();
}

RkViewFactory::RkViewFactory() {
    setJsonName("LayerViewFactory.csb");
    setUIName("Factory");
    buildingType.set(kBuildingKind);
    _reply.subscribe(this, &RkViewFactory::onNetCallEvent);
}

RkViewFactory::~RkViewFactory() {
    removeDataEvent();
}

void RkViewFactory::cleanup() {
    _reply.drop();
    RkViewBase::cleanup();
}

void RkViewFactory::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    bindButton("btnLookBuild", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickLookBuilding(sender, type);
    });
    engine::ui::Button* factory =
        bindButton("btnLookFactory", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::Ended) return;
            RkUtility::playEffect("button");
            navPage(static_cast<RkViewBaseType>(10), false);
            setCurrButton(dynamic_cast<engine::ui::Button*>(sender));
        });
    // The view starts on the production page, so its button is marked as the current one without a
    // tap.
    if (factory) setCurrButton(factory);
    loadFactorys();
    reloadProductionLine();
    bindDataEvent();
    checkNewInfoForBuildingFactory();
    checkNewInfoForProductionWeapon();
}

void RkViewFactory::bindDataEvent() {
    // Dropping old subscriptions first keeps a second call from leaving two handlers on the same
    // event.
    removeDataEvent();
    _user = RkUserData::getRkUserData();
    _levelSubscription = _user->buildingFactoryLevelChangeEvent.addEvent(
        this, &RkViewFactory::onBuildingFactoryLevelChangeEvent);
    _stateSubscription = _user->buildingFactoryStateChangeEvent.addEvent(
        this, &RkViewFactory::onBuildingFactoryStateChangeEvent);
}

void RkViewFactory::removeDataEvent() {
    // The stored pointer is compared with the current player data before it is used. If that
    // object has been replaced or is gone, its events must not be touched, and only the local
    // pointers are cleared. A view that never loaded has a null _user and skips this too.
    if (_user && RkUserData::peekRkUserData() == _user) {
        _user->buildingFactoryLevelChangeEvent.removeEvent(_levelSubscription);
        _user->buildingFactoryStateChangeEvent.removeEvent(_stateSubscription);
    }
    _user = nullptr;
    _levelSubscription = nullptr;
    _stateSubscription = nullptr;
}

void RkViewFactory::checkNewInfoForBuildingFactory() {
    if (auto* mark = findInChildByName("imgBuildingUpgradeNewInfoMark"))
        mark->setVisible(RkUserData::getRkUserData()->isCanUpgradeBuilding(kBuildingKind));
}

void RkViewFactory::checkNewInfoForProductionWeapon() {
    if (auto* mark = findInChildByName("imgProductionNewInfoMark"))
        mark->setVisible(RkUserData::getRkUserData()->getRemainCanGetFactoryWeaponCount() > 0);
}

// A level change rebuilds the model buttons as well as both marks, whereas a state change
// refreshes the upgrade mark alone.
void RkViewFactory::onBuildingFactoryLevelChangeEvent(engine::Ref* /*event*/) {
    loadFactorys();
    checkNewInfoForBuildingFactory();
    checkNewInfoForProductionWeapon();
}

void RkViewFactory::onBuildingFactoryStateChangeEvent(engine::Ref* /*event*/) {
    checkNewInfoForBuildingFactory();
}

void RkViewFactory::loadFactorys() {
    auto* list = findWidget<engine::ui::ListView>("lsViewTankButtons");
    if (!list) return;
    list->removeAllItems();
    RkArmamentData* tables = RkArmamentData::getRkArmamentData();
    // Guns and tanks are gathered through their common base so one loop can build both, guns
    // first. The text beside each row is the prefix of its button's name: a gun row named "a"
    // gives "widgetGunnery_a".
    std::vector<std::pair<RkArmamentBase*, const char*>> models;
    for (RkGunneryTemplate* row : tables->getGunnerys().getRows())
        models.push_back({row, "widgetGunnery"});
    for (RkTankTemplate* row : tables->getTanks().getRows()) models.push_back({row, "widgetTank"});
    for (const auto& model : models) {
        if (!obtained(model.first)) continue;
        RkWidgetTankButton* button = RkWidgetTankButton::create();
        // The model is set before the layout loads, so the button already knows its row while it
        // builds itself.
        button->model.set(model.first);
        button->getClickEventSource().addEvent(this, &RkViewFactory::onClickTank);
        button->setName(std::string(model.second) + "_" + model.first->name.getString());
        button->loadJsonWithUI();
        list->pushBackCustomItem(wrapped(button, -1));
    }
}

void RkViewFactory::onClickTank(engine::Ref* event) {
    auto* click = dynamic_cast<RkAutoDataEvent<RkWidgetTankButton*>*>(event);
    RkArmamentBase* row = click && click->getValue() ? click->getValue()->getModel() : nullptr;
    if (!row) return;
    RkUserData* user = RkUserData::getRkUserData();
    const std::string name = row->name.getString();
    // The limit checks report their reason here. Codes 1 and 2 have a notice; with any other value
    // a refusal shows no text and the line just scrolls to the model.
    int why = 0;
    const bool allowed =
        isGun(row) ? user->canProductionGunnery(name, why) : user->canProductionTank(name, why);
    if (allowed) {
        // Having exactly enough men is accepted: a model needing 10 passes with 10 free and is
        // refused with 9. The men are only compared here and are taken when the unit is made.
        if (user->curr_peoples.get() < row->peoples.get()) {
            RkScreenReply::showNotice("MSG_PRODUCTION_PEOPLE_LACK", true);
            return;
        }
        RkDialogByFactory* dialog = RkDialogByFactory::create();
        dialog->model.set(row);
        dialog->loadJsonWithUI();
        dialog->getConfirmEventSource().addEvent(this, &RkViewFactory::onProduction);
        RkDialogBase::showDialog(dialog, this);
        return;
    }
    if (why == 1) RkScreenReply::showNotice("MSG_FACTORY_WEAPON_UPPER_LIMIT", true);
    if (why == 2) RkScreenReply::showNotice("MSG_SAME_WEAPON_PRODUCTIONING", true);
    moveToItem(row);
}

void RkViewFactory::onProduction(engine::Ref* event) {
    auto* confirm = dynamic_cast<RkAutoDataEvent<RkArmamentBase*>*>(event);
    RkArmamentBase* row = confirm ? confirm->getValue() : nullptr;
    if (!row) return;
    if (!isGun(row)) {
        // Nothing changes locally for a tank yet. The unit and its men are handled in
        // onNetCallProductionEvent, so a refused or lost request costs the player nothing here.
        netProduction(row->name.getString());
        return;
    }
    // Guns are the game's own: made at once and kept in the player file.
    RkUserGunnery::createRkUserGunnery(row, row->time.get());
    RkUserData::getRkUserData()->consumePeoples(row->peoples.get());
    reloadProductionLine();
    moveToItem(row);
    checkNewInfoForProductionWeapon();
}

void RkViewFactory::netProduction(const std::string& name) {
    RkJsonData json;
    json.add("name", name);
    json.add("count", 1);
    json.add("type", 1);
    RkNetWorkScene::sendGameMessageAndWait(json, kProductionType);
}

void RkViewFactory::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    if (RkScreenReply::readOwnReply(event, {kProductionType}, value))
        onNetCallProductionEvent(value);
}

void RkViewFactory::onNetCallProductionEvent(const rapidjson::Value& value) {
    const std::string name = RkNetWorkScene::getReplyText(value, "name");
    RkTankTemplate* row = rowNamed(RkArmamentData::getRkArmamentData()->getTanks(), name);
    auto count = value.FindMember("count");
    // The type is tested before GetInt because rapidjson requires the value to be an int there. A
    // missing count, a text count and a count of 0 all end in the log line below.
    const bool one =
        count != value.MemberEnd() && count->value.IsInt() && count->value.GetInt() >= 1;
    if (!row || !one) {
        engine::log("factory: the production reply names no tank to make (\"%s\")", name.c_str());
        return;
    }
    // The request asks for one tank, so one is made whatever the count says.
    RkUserTank::createRkUserTank(row, row->time.get());
    RkUserData::getRkUserData()->consumePeoples(row->peoples.get());
    reloadProductionLine();
    moveToItem(row);
    checkNewInfoForProductionWeapon();
}

// Rebuilds the whole line from the player's units, guns before tanks, so callers need only change
// the data and call this.
void RkViewFactory::reloadProductionLine() {
    auto* list = findWidget<engine::ui::ListView>("lsViewTank");
    if (!list) return;
    list->removeAllItems();
    RkUserData* user = RkUserData::getRkUserData();
    auto itemFor = [list](const std::string& name) -> RkWidgetTank* {
        for (engine::ui::Widget* holder : list->items()) {
            auto* item = dynamic_cast<RkWidgetTank*>(holder->childByTag(kItemTag));
            if (item && item->getModelName() == name) return item;
        }
        return nullptr;
    };
    // One item per model: a unit of a model already shown takes the item
    // over while it is in production.
    auto place = [list, &itemFor](const auto& units, auto unitOfItem) {
        for (auto* unit : units.getRows()) {
            if (RkWidgetTank* item = itemFor(unit->name.getString())) {
                if (unit->isInProduction()) (item->*unitOfItem).set(unit);
                continue;
            }
            RkWidgetTank* item = RkWidgetTank::create();
            // The type and the unit are set before loading so the item's layout is built with its
            // data in place.
            item->modelType.set(unit->type.get());
            (item->*unitOfItem).set(unit);
            item->loadJsonWithUI();
            list->pushBackCustomItem(wrapped(item, kItemTag));
        }
    };
    place(user->gunnerys, &RkWidgetTank::gun);
    place(user->tanks, &RkWidgetTank::tank);
}

void RkViewFactory::moveToItem(RkArmamentBase* row) {
    // Only the latest row is remembered, so a second call within the delay makes the scroll go to
    // the newer model.
    _moveTo = row;
    scheduleOnce(&RkViewFactory::moveUpdate, 0.05f);
}

void RkViewFactory::moveUpdate(float /*seconds*/) {
    auto* list = findWidget<engine::ui::ListView>("lsViewTank");
    if (!list || !_moveTo) return;
    const std::string name = _moveTo->name.getString();
    // The item is looked up by model name at this point, since the line may have been rebuilt
    // after the move was requested.
    const auto& items = list->items();
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        auto* item = dynamic_cast<RkWidgetTank*>(items[i]->childByTag(kItemTag));
        if (!item || item->getModelName() != name) continue;
        const float w = items[i]->contentSize().width;
        // This takes all holders to be as wide as the matching one, with no gaps. Six items of 200
        // in a view of 500 leave a range of 700.
        const float range = n * w - list->contentSize().width;
        // Items that fit in the view leave nothing to scroll.
        if (range <= 0.f) return;
        // The offset is capped so the last items do not ask for more than the end. With that range
        // of 700, index 2 gives 400 and scrolls to about 57 percent, while index 5 would give
        // 1000, is cut to 700 and scrolls to 100.
        const float offset = std::min(i * w, range);
        list->scrollToPercentHorizontal(offset / range * 100.f, 0.5f, true);
        return;
    }
}
