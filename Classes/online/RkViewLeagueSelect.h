#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/data/RkPVPLeague.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkViewBase.h"
#include "engine/Ref.h"

class RkDialogZQSelect;
class RkPVPBattleItem;
class RkWidgetPVPMapSelectItem;

// The league view (view type 21), the fight-mode page's season mode. It
// holds four contents under "nodeParent": 1 the league season's ranking
// ("FileNode_1"), 2 the war zone's ranking ("LayerCGSList.csb", where it
// starts), 3 the player's own maps (whatever the own-maps creator makes)
// and 4 the chosen opponent's maps ("LayerViewPVPMapSelect.csb"). Tapping
// a ranked opponent lists the maps it keeps a layout on; "btnNext" asks
// for the layout of the chosen map, which is copied into the player's PVP
// record before the battle choice view opens over this view on that map.
class RkViewLeagueSelect : public RkViewBase {
public:
    static constexpr int kSeasonsType = 300006;
    static constexpr int kSeasonRankingType = 300007;
    static constexpr int kZonesType = 300008;
    static constexpr int kZoneRankingType = 300009;
    static constexpr int kOpponentMapsType = 300011;
    static constexpr int kLayoutType = 230002;
    static constexpr RkViewBaseType kBattleChoiceViewType = static_cast<RkViewBaseType>(4);
    static constexpr int kContentLeague = 1;
    static constexpr int kContentZone = 2;
    static constexpr int kContentOwnMaps = 3;
    static constexpr int kContentOpponentMaps = 4;

    // Makes the own-maps content (created, not loaded).
    using OwnMapsCreator = std::function<RkUILayout*()>;
    static void setOwnMapsCreator(OwnMapsCreator creator);

    static RkViewLeagueSelect* create();
    RkViewLeagueSelect();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    bool onCloseView() override;
    void cleanup() override;

    virtual void onClickBtnLsEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickBtnCgsEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickBtnMapSetEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickChangeLeagueEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickChangeWarZoneEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickRefreshListEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickNextEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickLeasonItemEvent(engine::Ref* event);
    virtual void onClickWarZoneItemEvent(engine::Ref* event);
    virtual void onClickPeopleItemEvent(engine::Ref* event);
    virtual void onClickPVPMapItemEvent(engine::Ref* event);
    virtual void onPlayOpenContentEnd();
    virtual void onPlayCloseContentEnd();
    virtual void playOpenContent();
    virtual void playCloseContent();
    virtual void netGetAllLs();
    virtual void netGetLsOpponents(int seasonId);
    virtual void netGetAllZq();
    virtual void netGetZqOpponents(int zoneId);
    virtual void netGetOppMaps(const std::string& userId);
    virtual void netGetOppPVPMapEditData(const std::string& userId, int mapId);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallGetAllLsEvent(const rapidjson::Value& value);
    virtual void onNetCallGetLsOpponentsEvent(const rapidjson::Value& value);
    virtual void onNetCallGetAllZqEvent(const rapidjson::Value& value);
    virtual void onNetCallGetZqOpponentsEvent(const rapidjson::Value& value);
    virtual void onNetCallGetOppMapsEvent(const rapidjson::Value& value);
    virtual void onNetCallOppPVPMapEditDataEvent(const rapidjson::Value& value);
    virtual void bindEvent();
    virtual void initNodes();

    void changeSeason(int id);
    void changeZone(int id);

    RkDataPropertyDefaultTemplate<int> content{kContentZone};
    // 1 once an opponent's layout is copied and the battle is to start.
    RkDataPropertyDefaultTemplate<int> startFlag{0};
    RkDataPropertyDefaultTemplate<RkViewBase*> childView{nullptr};

    const std::vector<engine::RefPtr<RkPVPLeagueSeason>>& getSeasons() const { return _seasons; }
    const std::vector<engine::RefPtr<RkPVPLeagueZone>>& getZones() const { return _zones; }
    RkPVPLeagueSeason* getCurrSeason() const { return _currSeason; }
    RkPVPLeagueZone* getCurrZone() const { return _currZone; }
    RkPVPLegionPeople* getChosenOpponent() const { return _chosenOpponent.get(); }
    RkWidgetPVPMapSelectItem* getChosenMapCard() const { return _chosenMapCard; }

private:
    // The people of one ranking, with its legions shared by name.
    struct Ranking {
        std::vector<engine::RefPtr<RkPVPLegionPeople>> people;
        std::map<std::string, engine::RefPtr<RkPVPLegion>> legions;
    };

    void showLeagueContentNode(int n);
    void loadLsNode();
    void makeZoneNode();
    void makeMapNode();
    void fillRanking(Ranking& ranking, const rapidjson::Value& value);
    void drawRanking(const Ranking& ranking, const std::string& viewName,
                     const std::string& cellPrefix, RkUILayout* holder);
    void loadOppMaps(const std::vector<int>& ids);
    void clearMapCards();
    void clearOpponentOf(int list);
    void onCloseNavEnd();
    void onChildViewCloseEnd(engine::Ref* event);
    void openPicker(bool seasons);

    RkScreenReply _reply;
    std::vector<engine::RefPtr<RkPVPLeagueSeason>> _seasons;
    std::vector<engine::RefPtr<RkPVPLeagueZone>> _zones;
    Ranking _seasonPeople;
    Ranking _zonePeople;
    RkPVPLeagueSeason* _currSeason = nullptr;
    RkPVPLeagueZone* _currZone = nullptr;
    engine::RefPtr<RkPVPLegionPeople> _chosenOpponent;
    // The ranking the chosen opponent was picked from.
    int _opponentList = 0;
    RkWidgetPVPMapSelectItem* _chosenMapCard = nullptr;
    // The map whose layout 230002 was asked for; 0 when none is under way.
    int _layoutAskedFor = 0;
    // The map row the battle starts on once the layout is copied.
    RkPVPBattleItem* _battleMap = nullptr;
    std::string _battleRival;
    engine::Node* _parentNode = nullptr;
    engine::Node* _leagueNode = nullptr;
    RkUILayout* _zoneNode = nullptr;
    RkUILayout* _ownMapsNode = nullptr;
    RkUILayout* _mapNode = nullptr;
    // Open on the next scene; dropped with the view.
    engine::RefPtr<RkDialogZQSelect> _picker;
    bool _leagueListDrawn = false;
};
