// RkViewBattleResult: the rows of its lists and how the lists are filled.
#include <algorithm>

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/screen/RkViewBattleResult.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkAwardItem.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/data/RkConfigData.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

// Loads the row's layout, which copies the row's fields into its widgets, and then appends it to
// the list. The fields must therefore be set beforehand, as the create() methods do. A null list
// or row is passed over, so callers can hand in results of findWidget() and create() unchecked.
template <class T>
void addRow(engine::ui::ListView* list, T* row) {
    if (!list || !row) return;
    row->loadJsonWithUI();
    list->pushBackCustomItem(row);
}

}  // namespace

RkWidgetFightingResultTaskItem* RkWidgetFightingResultTaskItem::create(
    RkBattleResultConditionItem* item) {
    auto* row = engine::createWithInit<RkWidgetFightingResultTaskItem>();
    if (row) row->condition.set(item);
    return row;
}

RkWidgetFightingResultTaskItem::RkWidgetFightingResultTaskItem() {
    setJsonName("LayerWidgetFightingResultTaskItem.csb");
}

void RkWidgetFightingResultTaskItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    RkBattleResultConditionItem* item = condition.get();
    // Without a condition the widgets keep what the layout file gave them.
    if (!item) return;
    if (auto* desc = findWidget<engine::ui::Text>("txtDesc")) {
        // Fitting to content is switched off first; otherwise the text could replace the fixed
        // size with its own.
        desc->setAdaptToContent(false);
        desc->setContentSize(engine::Size(210, 26));
        desc->setString(item->desc.getString());
    }
    if (auto* icon = findWidget<engine::ui::ImageView>("imgResultIcon"))
        icon->loadTexture(item->getUnlockState() ? "image/icon/icon_ok.png"
                                                 : "image/icon/icon_no_ok.png");
}

RkWidgetFightingResultFightItem* RkWidgetFightingResultFightItem::create(const std::string& line,
                                                                         int n) {
    auto* row = engine::createWithInit<RkWidgetFightingResultFightItem>();
    if (!row) return nullptr;
    row->text.set(line);
    row->count.set(n);
    return row;
}

RkWidgetFightingResultFightItem::RkWidgetFightingResultFightItem() {
    setJsonName("LayerWidgetFightingResultFightItem.csb");
}

void RkWidgetFightingResultFightItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    setTextByName("txtDesc", text.get());
    setTextByName("txtCount", std::to_string(count.get()));
}

// Sets the four texts of one loss row. An empty loss is valid: showBattleLists() passes one for
// heroes and tanks, where just soldiers get a percentage.
RkWidgetFightingResultLossItem* RkWidgetFightingResultLossItem::create(const std::string& unit,
                                                                       const std::string& kind,
                                                                       const std::string& lost,
                                                                       int hits) {
    auto* row = engine::createWithInit<RkWidgetFightingResultLossItem>();
    if (!row) return nullptr;
    row->name.set(unit);
    row->title.set(kind);
    row->loss.set(lost);
    row->hitCount.set(hits);
    return row;
}

RkWidgetFightingResultLossItem::RkWidgetFightingResultLossItem() {
    setJsonName("LayerWidgetFightingResultLossItem.csb");
}

void RkWidgetFightingResultLossItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    setTextByName("txtName", name.get());
    setTextByName("txtLossTitle", title.get());
    setTextByName("txtLoss", loss.get());
    setTextByName("txtHit", std::to_string(hitCount.get()));
}

RkWidgetFigtingResultAwardItem* RkWidgetFigtingResultAwardItem::create(RkAwardItem* item) {
    auto* row = engine::createWithInit<RkWidgetFigtingResultAwardItem>();
    if (row) row->award.set(item);
    return row;
}

RkWidgetFigtingResultAwardItem::RkWidgetFigtingResultAwardItem() {
    setJsonName("LayerWidgetFightingResultAwardItem.csb");
}

// Sizes the row to its picture and count, so the final width is known only after loading.
// showBattleAwards() depends on this when it adds up the widths.
void RkWidgetFigtingResultAwardItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    RkAwardItem* item = award.get();
    auto* image = findWidget<engine::ui::ImageView>("imgAward");
    auto* count = findWidget<engine::ui::BitmapText>("bmFontCount");
    // The layout arithmetic below needs the award and both widgets, so if one is missing the row
    // keeps the size it was loaded with.
    if (!item || !image || !count) return;
    image->setAdaptToContent(false);
    image->loadTexture(RkUtility::getIconByType(item->type.get(), item->value.getString()));
    const engine::Size picture = image->contentSize();
    // Only a picture over either limit is resized: one of 200 by 80 is, because of its width,
    // while one of 100 by 80 keeps its size.
    if (picture.width > 180 || picture.height > 90) RkUtility::setImageSize(image, 180, 90);
    count->setString(RkString::FormatString("x %d", item->getAwardNum()));
    // Read again because the call above may have changed it; the positions must follow the size
    // actually shown.
    const engine::Size size = image->contentSize();
    // For a picture of 100 by 80 and a count 40 wide, the image goes to (55, 45), the count to x =
    // 55 + 50 + 5 = 110, and the row becomes 155 by 90.
    image->setPosition(size.width / 2 + 5, size.height / 2 + 5);
    count->setPosition(image->position().x + size.width / 2 + 5, image->position().y);
    const engine::Size sized(size.width + count->contentSize().width + 15, size.height + 10);
    setContentSize(sized);
    // The loaded root gets the same size as the row around it, so the two stay in step.
    if (root) root->setContentSize(sized);
}

// Fills the award list from the battle row, which by then holds the awards of the server's reply,
// and widens the list to fit them.
void RkViewBattleResult::showBattleAwards() {
    RkBattleWorld* world = RkBattleWorld::getCurrWorld();
    RkBattleItem* level = world ? world->getBattleItem() : nullptr;
    auto* list = findWidget<engine::ui::ListView>("lstAward");
    if (!list || !level) return;
    // Emptied first, so a repeated call doesn't show the awards twice.
    list->removeAllItems();
    float width = 0.f;
    for (RkAwardItem* item : level->award.getRows()) {
        RkWidgetFigtingResultAwardItem* row = RkWidgetFigtingResultAwardItem::create(item);
        addRow(list, row);
        // The width is read after addRow(), since loading the layout is what sets it.
        if (row) width += row->contentSize().width;
    }
    const size_t n = list->itemCount();
    // Rows of 155, 155 and 120 with a margin of 10 give 430 + 2 * 10 = 450. With fewer than two
    // items the list keeps the width from its layout.
    if (n >= 2) {
        width += list->itemsMargin() * static_cast<float>(n - 1);
        list->setContentSize(engine::Size(width, list->contentSize().height));
    }
}

void RkViewBattleResult::showBattleLists() {
    RkBattleWorld* world = RkBattleWorld::getCurrWorld();
    RkBattleItem* level = world ? world->getBattleItem() : nullptr;
    // A level can only come from a world, so past this check world is not null either and is used
    // below without a test.
    if (!level) return;
    RkConfigData* texts = RkConfigData::getRkConfigData();
    auto* tasks = findWidget<engine::ui::ListView>("lstTaskData");
    if (RkBattleResultCondition* conditions = level->getResultCondition()) {
        for (RkBattleResultConditionItem* item : conditions->victory.getRows())
            addRow(tasks, RkWidgetFightingResultTaskItem::create(item));
    }
    auto* kills = findWidget<engine::ui::ListView>("lstFightData");
    // A tally entry pairs a name, looked up here as display text, with the number of kills.
    for (const auto& kill : world->getKillTally())
        addRow(kills, RkWidgetFightingResultFightItem::create(texts->getStringForName(kill.first),
                                                              kill.second));
    auto* losses = findWidget<engine::ui::ListView>("lstLossData");
    // The order of the passes is the order of the rows: soldiers, heroes, tanks. countFled makes
    // fled soldiers and heroes count as remaining, but not tanks, in line with how netExitBattle()
    // counts soldiers and tanks.
    const struct {
        int dept;
        const char* titleKey;
        bool countFled;
    } passes[] = {{kDeptSoldier, "TITLE_BATTLE_LOSS", true},
                  {kDeptHero, "SUPER_DIE", true},
                  {kDeptTank, "TANK_DIE", false}};
    for (const auto& pass : passes) {
        for (RkBattleSoldier* squad : ownSquads(pass.dept)) {
            const int left = static_cast<int>(squad->getPlayers().size()) +
                             (pass.countFled ? squad->fledCount : 0);
            // Squads without losses get no row. The test for a positive memberCount also keeps the
            // division below from dividing by zero.
            if (left >= squad->memberCount || squad->memberCount <= 0) continue;
            std::string lost;
            // The percentage is cut to a whole number. Of 12 members with 7 present and 2 fled,
            // left is 9 and the loss is 3 * 100.0 / 12 = 25%; 1 lost of 3 shows 33%, and 1 of 200
            // shows 0% though the row still appears.
            if (pass.dept == kDeptSoldier)
                lost = RkString::FormatString("%d%%", static_cast<int>((squad->memberCount - left) *
                                                                       100.0 / squad->memberCount));
            addRow(losses,
                   RkWidgetFightingResultLossItem::create(
                       squad->soldierName, texts->getString(pass.titleKey), lost, squad->hitCount));
        }
    }
}
