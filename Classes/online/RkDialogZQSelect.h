#pragma once

#include <vector>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

class RkPVPLeagueSeason;
class RkPVPLeagueZone;

// The season or war-zone picker of the league view, a panel on the next
// scene (not a modal dialog). Choosing a row passes the row's click event
// on through selectEvent (RkAutoDataEvent<RkWidgetZqSimpleItem*>) and
// removes the picker; "btnClose" removes it.
class RkDialogZQSelect : public RkUILayout {
public:
    static RkDialogZQSelect* create();
    RkDialogZQSelect();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    // Fills the list (emptied first) and the title ("TITLE_SEASON_SELECT"
    // or "TITLE_ZONE_SELECT").
    void loadDatas(const std::vector<engine::RefPtr<RkPVPLeagueSeason>>& seasons);
    void loadDatas(const std::vector<engine::RefPtr<RkPVPLeagueZone>>& zones);

    virtual void onClickCloseEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickZqItemEvent(engine::Ref* event);
    virtual void bindEvent();

    RkEventHandlerBase selectEvent;

private:
    void removePicker();
    void fill(const char* titleKey, const std::vector<std::pair<int, std::string>>& rows);
};
