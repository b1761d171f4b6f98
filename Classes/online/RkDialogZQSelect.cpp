/*
 * Lets the player pick one entry from a list of seasons or war zones. Both loadDatas forms reduce
 * their records to pairs of id and name and share fill, so rows and clicks work alike for both.
 * The layout must be loaded before loadDatas, as fill looks up the title and the list in it. A
 * click travels from the row through onClickZqItemEvent to selectEvent, and then the picker goes.
 */
#include "Classes/online/RkDialogZQSelect.h"

#include <string>
#include <utility>

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkPVPLeague.h"
#include "Classes/online/RkWidgetZqSimpleItem.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ListView.h"

RkDialogZQSelect* RkDialogZQSelect::create() {
    return engine::createWithInit<RkDialogZQSelect>();
}

RkDialogZQSelect::RkDialogZQSelect() {
    setJsonName("LayerDialogZQSelect.csb");
    setUIName("DialogZQSelect");
}

void RkDialogZQSelect::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    bindEvent();
}

void RkDialogZQSelect::bindEvent() {
    bindButton("btnClose", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickCloseEvent(sender, type);
    });
}

void RkDialogZQSelect::loadDatas(const std::vector<engine::RefPtr<RkPVPLeagueSeason>>& seasons) {
    // Copies id and name, so the rows do not depend on the season records afterwards.
    std::vector<std::pair<int, std::string>> rows;
    for (const auto& season : seasons)
        rows.emplace_back(season->seasonId.get(), season->seasonName.get().text);
    fill("TITLE_SEASON_SELECT", rows);
}

void RkDialogZQSelect::loadDatas(const std::vector<engine::RefPtr<RkPVPLeagueZone>>& zones) {
    std::vector<std::pair<int, std::string>> rows;
    for (const auto& zone : zones) rows.emplace_back(zone->id.get(), zone->name.get().text);
    fill("TITLE_ZONE_SELECT", rows);
}

void RkDialogZQSelect::fill(const char* titleKey,
                            const std::vector<std::pair<int, std::string>>& rows) {
    if (auto* title = findWidget<engine::ui::BitmapText>("bmFontTitle"))
        title->setString(RkConfigData::getRkConfigData()->getString(titleKey));
    auto* list = findWidget<engine::ui::ListView>("lstZq");
    // A missing list ends the filling here, with the title already set.
    if (!list) return;
    list->removeAllItems();
    int position = 0;
    for (const auto& row : rows) {
        RkWidgetZqSimpleItem* item = RkWidgetZqSimpleItem::create();
        if (!item) continue;
        // Id and name are set before the load, so they are there when the row's load handlers run.
        item->id.set(row.first);
        item->name.set(RkStringStruct(row.second));
        // Counts before use, so the names run "widget_1", "widget_2" and so on. A row that could
        // not be created takes no number.
        item->setName(RkString::FormatString("%s_%d", "widget", ++position));
        item->loadJsonWithUI();
        item->clickEvent.addEvent(this, &RkDialogZQSelect::onClickZqItemEvent);
        list->pushBackCustomItem(item);
    }
}

void RkDialogZQSelect::onClickZqItemEvent(engine::Ref* event) {
    // Subscribers get the row's event unchanged and run first, while the row it refers to is still
    // in the list.
    selectEvent.raiseEvent(event);
    removePicker();
}

void RkDialogZQSelect::removePicker() {
    // Removed from inside a touch handler of its own: it (and the row whose
    // handler runs) must live until the frame ends.
    retain();
    // Gives back the reference taken just above, but later; removeFromParent drops the parent's
    // own at once, so the retain has to come before it.
    releaseDeferred();
    removeFromParent(true);
}

void RkDialogZQSelect::onClickCloseEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    removePicker();
}
