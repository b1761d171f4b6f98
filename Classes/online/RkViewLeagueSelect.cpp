/*
 * Shows one of four contents at a time and moves between them in a fixed chain: content is set,
 * the "close" clip plays, the nodes are switched, and the "open" clip plays. Contents are built
 * when first needed and afterwards only hidden. A tap on a ranked person stores the opponent and
 * moves to the map cards; the chosen card and that opponent together make the layout request. Once
 * startFlag is 1 and _battleMap is set, onCloseNavEnd writes the battle into the user record and
 * opens the battle choice over this view.
 */
#include "Classes/online/RkViewLeagueSelect.h"

#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/online/RkChildView.h"
#include "Classes/online/RkDialogZQSelect.h"
#include "Classes/online/RkMapCardList.h"
#include "Classes/online/RkReplyFields.h"
#include "Classes/online/RkWidgetLegionLsPeopleItem.h"
#include "Classes/online/RkWidgetPVPMapSelectItem.h"
#include "Classes/online/RkWidgetZqSimpleItem.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

// Measures of the ranking grid. The minimum of 14 cells is two full rows of 7, and rows lie 155
// apart: 150 for the cell and 5 for the gap.
const int kMinimumCells = 14;
const int kCellsPerRow = 7;
const float kCellPitchX = 139.f;
const float kCellHeight = 150.f;
const float kCellGapY = 5.f;

// The static is made on first use, so the setter also works when called during start-up, before
// this file's other statics exist. The setter and showLeagueContentNode share this one object.
RkViewLeagueSelect::OwnMapsCreator& ownMapsCreator() {
    static RkViewLeagueSelect::OwnMapsCreator creator;
    return creator;
}

// T must be a pointer type, since null is the answer for an event of another class or value type.
// Callers test for null instead of checking the event themselves.
template <class T>
T eventValue(engine::Ref* event) {
    auto* data = dynamic_cast<RkAutoDataEvent<T>*>(event);
    return data ? data->getValue() : nullptr;
}

// True only for a finished tap. Handlers ask this first, so the sound is heard even when the tap
// then changes nothing, as with the button of the content already shown.
bool endedTouch(engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return false;
    RkUtility::playEffect("button");
    return true;
}

RkUILayout* loadContent(const char* file, engine::Node* parent) {
    RkUILayout* node = RkUILayout::create();
    if (!node) return nullptr;
    node->setJsonName(file);
    node->loadJsonWithUI();
    if (parent) parent->addChild(node);
    return node;
}

}  // namespace

void RkViewLeagueSelect::setOwnMapsCreator(OwnMapsCreator creator) {
    // A creator set after the own maps were made has no effect on this view, because
    // showLeagueContentNode keeps the node it has.
    ownMapsCreator() = std::move(creator);
}

RkViewLeagueSelect* RkViewLeagueSelect::create() {
    return engine::createWithInit<RkViewLeagueSelect>();
}

RkViewLeagueSelect::RkViewLeagueSelect() {
    setJsonName("LayerViewLSSelect.csb");
    setUIName("ViewLSSelect");
    _reply.subscribe(this, &RkViewLeagueSelect::onNetCallEvent, "league view");
}

void RkViewLeagueSelect::cleanup() {
    _reply.drop();
    // The picker is a child of the scene, not of this view, so it would stay on screen after the
    // view has gone, with its selectEvent still bound here.
    if (_picker) {
        _picker->removeFromParent(true);
        _picker.reset();
    }
    RkViewBase::cleanup();
}

void RkViewLeagueSelect::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    // The order matters: this finds "nodeParent", to which makeZoneNode attaches its node.
    initNodes();
    makeZoneNode();
    bindEvent();
    netGetAllZq();
    // Has to be found before the next call, which hides it while the zone content shows.
    _leagueNode = findInChildByName("FileNode_1");
    showLeagueContentNode(kContentZone);
}

void RkViewLeagueSelect::initNodes() {
    _parentNode = findInChildByName("nodeParent");
    if (!_parentNode) engine::log("don't find ##var\r");
}

void RkViewLeagueSelect::bindEvent() {
    using engine::Ref;
    using engine::ui::TouchEventType;
    bindButton("btnLs", [this](Ref* s, TouchEventType t) { onClickBtnLsEvent(s, t); });
    bindButton("btnCgs", [this](Ref* s, TouchEventType t) { onClickBtnCgsEvent(s, t); });
    bindButton("btnMapSet", [this](Ref* s, TouchEventType t) { onClickBtnMapSetEvent(s, t); });
    bindButton("btnChangeLs", [this](Ref* s, TouchEventType t) { onClickChangeLeagueEvent(s, t); });
}

// ---- contents ----

void RkViewLeagueSelect::makeZoneNode() {
    // Built once. Later calls return here, so callers can ask for the node without checking
    // whether it exists.
    if (_zoneNode) return;
    _zoneNode = loadContent("LayerCGSList.csb", _parentNode);
    if (!_zoneNode) return;
    using engine::Ref;
    using engine::ui::TouchEventType;
    if (engine::ui::Button* change = _zoneNode->bindButton(
            "btnChangeZq", [this](Ref* s, TouchEventType t) { onClickChangeWarZoneEvent(s, t); })) {
        change->setVisible(false);
    }
    _zoneNode->bindButton("btnRefresh",
                          [this](Ref* s, TouchEventType t) { onClickRefreshListEvent(s, t); });
    // On the first load _zonePeople is still empty, so the grid is drawn without people until a
    // ranking arrives.
    drawRanking(_zonePeople, "svCgsUser", "widgetCgs", _zoneNode);
}

void RkViewLeagueSelect::makeMapNode() {
    if (_mapNode) return;
    _mapNode = loadContent("LayerViewPVPMapSelect.csb", _parentNode);
    if (!_mapNode) return;
    _mapNode->bindButton("btnNext", [this](engine::Ref* s, engine::ui::TouchEventType t) {
        onClickNextEvent(s, t);
    });
}

void RkViewLeagueSelect::loadLsNode() {
    // The season ranking lies in the view's own layout, so there is no separate node pointer to
    // test as with the other contents; this flag takes its place.
    if (_leagueListDrawn) return;
    _leagueListDrawn = true;
    drawRanking(_seasonPeople, "svLsUser", "widgetLs", this);
}

void RkViewLeagueSelect::showLeagueContentNode(int n) {
    if (n == kContentLeague) loadLsNode();
    if (n == kContentZone) makeZoneNode();
    if (n == kContentOpponentMaps) makeMapNode();
    // Without a creator, or when it returns null, the pointer stays null: nothing is shown for
    // this content, and the next visit tries again.
    if (n == kContentOwnMaps && !_ownMapsNode) {
        if (ownMapsCreator()) _ownMapsNode = ownMapsCreator()();
        if (_ownMapsNode) {
            _ownMapsNode->loadJsonWithUI();
            if (_parentNode) _parentNode->addChild(_ownMapsNode);
        } else {
            engine::log("league: no own-maps list to show");
        }
    }
    // The table copies the pointers, so it has to come after the steps that make nodes; made
    // earlier, it would hold null for a node built in this very call.
    const std::pair<int, engine::Node*> nodes[] = {{kContentLeague, _leagueNode},
                                                   {kContentZone, _zoneNode},
                                                   {kContentOwnMaps, _ownMapsNode},
                                                   {kContentOpponentMaps, _mapNode}};
    for (const auto& node : nodes) {
        if (node.second) node.second->setVisible(node.first == n);
    }
    // The cards belong to one opponent. The way back to them is a new tap on a person, which asks
    // for the maps again.
    if (n != kContentOpponentMaps && _mapNode) clearMapCards();
}

void RkViewLeagueSelect::clearMapCards() {
    // The card is owned by the list, so the plain pointer to it goes before the list lets the card
    // go.
    _chosenMapCard = nullptr;
    if (auto* list = _mapNode ? _mapNode->findWidget<engine::ui::ListView>("lstMap") : nullptr)
        list->removeAllItems();
}

void RkViewLeagueSelect::onClickBtnLsEvent(engine::Ref*, engine::ui::TouchEventType type) {
    if (!endedTouch(type) || content.get() == kContentLeague) return;
    // With no seasons yet, the empty grid is drawn and the list asked for, and the switch goes
    // ahead without waiting for the reply.
    if (_seasons.empty()) {
        loadLsNode();
        netGetAllLs();
    }
    content.set(kContentLeague);
    playCloseContent();
}

void RkViewLeagueSelect::onClickBtnCgsEvent(engine::Ref*, engine::ui::TouchEventType type) {
    if (!endedTouch(type) || content.get() == kContentZone) return;
    if (_zones.empty()) {
        makeZoneNode();
        // A node just made would be visible next to the current content until the closing clip
        // ends.
        if (_zoneNode) _zoneNode->setVisible(false);
        netGetAllZq();
    }
    content.set(kContentZone);
    playCloseContent();
}

void RkViewLeagueSelect::onClickBtnMapSetEvent(engine::Ref*, engine::ui::TouchEventType type) {
    if (!endedTouch(type) || content.get() == kContentOwnMaps) return;
    content.set(kContentOwnMaps);
    playCloseContent();
}

void RkViewLeagueSelect::playCloseContent() {
    // The target is not captured: the end callback reads content, so what counts is its value when
    // the clip ends.
    engine::Timeline::playOnceThen(getTimeline(), "close", [this] { onPlayCloseContentEnd(); });
}

void RkViewLeagueSelect::onPlayCloseContentEnd() {
    // Must come before playOpenContent, which puts its own callback on the same timeline; cleared
    // afterwards, that one would be lost and onPlayOpenContentEnd would not run.
    if (engine::Timeline* timeline = getTimeline()) timeline->clearLastFrameCallback();
    showLeagueContentNode(content.get());
    playOpenContent();
}

void RkViewLeagueSelect::playOpenContent() {
    engine::Timeline::playOnceThen(getTimeline(), "open", [this] { onPlayOpenContentEnd(); });
}

void RkViewLeagueSelect::onPlayOpenContentEnd() {
    if (engine::Timeline* timeline = getTimeline()) timeline->clearLastFrameCallback();
    checkIndcutions(false);
    RkInductionData::getRkInductionData()->checkScenarios();
}

// ---- seasons and zones ----

void RkViewLeagueSelect::changeSeason(int id) {
    auto found = std::find_if(_seasons.begin(), _seasons.end(),
                              [id](const auto& season) { return season->seasonId.get() == id; });
    // An id that is not in the list leaves the current season, the user record and the ranking
    // untouched.
    if (found == _seasons.end()) return;
    // A plain pointer to an object that _seasons keeps alive, so it must be set anew whenever that
    // list is emptied or refilled. _currZone depends on _zones in the same way.
    _currSeason = found->get();
    setTextByName("txtSeasonName", _currSeason->seasonName.get().text);
    RkUserData::getRkUserData()->pvpBattleId.set(id);
    netGetLsOpponents(id);
}

void RkViewLeagueSelect::changeZone(int id) {
    auto found = std::find_if(_zones.begin(), _zones.end(),
                              [id](const auto& zone) { return zone->id.get() == id; });
    if (found == _zones.end()) return;
    _currZone = found->get();
    if (auto* name = findWidget<engine::ui::Text>("txtZoneName")) {
        name->setVisible(false);
        name->setString(_currZone->name.get().text);
    }
    netGetZqOpponents(id);
}

void RkViewLeagueSelect::onClickRefreshListEvent(engine::Ref*, engine::ui::TouchEventType type) {
    // A refresh is the choice of the current zone once more, which sends the ranking request
    // again. Before a zone is known, the tap only makes its sound.
    if (endedTouch(type) && _currZone) changeZone(_currZone->id.get());
}

void RkViewLeagueSelect::onClickChangeLeagueEvent(engine::Ref*, engine::ui::TouchEventType type) {
    if (endedTouch(type)) openPicker(true);
}

void RkViewLeagueSelect::onClickChangeWarZoneEvent(engine::Ref*, engine::ui::TouchEventType type) {
    if (endedTouch(type)) openPicker(false);
}

void RkViewLeagueSelect::openPicker(bool seasons) {
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    if (!scene) {
        engine::log("league: no scene to show the picker on");
        return;
    }
    // Seasons and zones share one picker, so an open one leaves the scene first. The RefPtr still
    // holds it until the new dialog is stored at the end.
    if (_picker) _picker->removeFromParent(true);
    RkDialogZQSelect* picker = RkDialogZQSelect::create();
    if (!picker) return;
    picker->loadJsonWithUI();
    if (seasons) {
        picker->loadDatas(_seasons);
        picker->selectEvent.addEvent(this, &RkViewLeagueSelect::onClickLeasonItemEvent);
    } else {
        picker->loadDatas(_zones);
        picker->selectEvent.addEvent(this, &RkViewLeagueSelect::onClickWarZoneItemEvent);
    }
    scene->addChild(picker);
    // The scene holds the dialog too, but this reference keeps the pointer valid if the dialog
    // leaves the scene by itself, so removing it later is still possible.
    _picker = engine::RefPtr<RkDialogZQSelect>(picker);
}

void RkViewLeagueSelect::onClickLeasonItemEvent(engine::Ref* event) {
    // The event carries the tapped row, whose id is matched against the season ids in
    // changeSeason.
    if (RkWidgetZqSimpleItem* row = eventValue<RkWidgetZqSimpleItem*>(event))
        changeSeason(row->id.get());
}

void RkViewLeagueSelect::onClickWarZoneItemEvent(engine::Ref* event) {
    if (RkWidgetZqSimpleItem* row = eventValue<RkWidgetZqSimpleItem*>(event))
        changeZone(row->id.get());
}

// ---- rankings ----

void RkViewLeagueSelect::fillRanking(Ranking& ranking, const rapidjson::Value& value) {
    // Both parts are emptied first, so a reply replaces the ranking instead of adding to it.
    ranking.people.clear();
    ranking.legions.clear();
    // The people of the first list come before those of the second, each in the order of the
    // reply; nothing is sorted by the ranking field. A missing list is skipped, and the other one
    // is still read.
    for (const char* listName : {"giveLstConSmall", "giveLstConBig"}) {
        auto list = value.FindMember(listName);
        if (list == value.MemberEnd() || !list->value.IsArray()) continue;
        for (const rapidjson::Value& entry : list->value.GetArray()) {
            if (!entry.IsObject()) continue;
            auto person = engine::RefPtr<RkPVPLegionPeople>(new RkPVPLegionPeople());
            // new starts the count at 1 and the RefPtr raises it to 2; without this release the
            // object would never be freed.
            person->release();  // the RefPtr holds the only reference
            person->userId.set(RkStringStruct(RkNetWorkScene::getReplyText(entry, "user_id")));
            person->userName.set(RkStringStruct(RkNetWorkScene::getReplyText(entry, "userName")));
            person->ranking.set(RkReplyFields::intOr(entry, "ranking", 0));
            person->peopleIcon.set(
                RkStringStruct(RkNetWorkScene::getReplyText(entry, "peopleIcon")));
            const std::string legionName = RkNetWorkScene::getReplyText(entry, "legionName");
            // The first mention of a name inserts an empty reference, which the next lines fill.
            // Three people of one legion thus share a single object, and its icon is the one from
            // the first entry.
            engine::RefPtr<RkPVPLegion>& legion = ranking.legions[legionName];
            if (!legion) {
                legion = engine::RefPtr<RkPVPLegion>(new RkPVPLegion());
                legion->release();
                legion->legionName.set(RkStringStruct(legionName));
                legion->icon.set(RkStringStruct(RkNetWorkScene::getReplyText(entry, "icon")));
            }
            person->setLegion(legion.get());
            ranking.people.push_back(person);
        }
    }
}

void RkViewLeagueSelect::drawRanking(const Ranking& ranking, const std::string& viewName,
                                     const std::string& cellPrefix, RkUILayout* holder) {
    auto* view = holder ? holder->findWidget<engine::ui::ScrollView>(viewName) : nullptr;
    if (!view) return;
    view->removeAllChildren();
    const int people = static_cast<int>(ranking.people.size());
    const int count = RkUtility::getScrollViewFullCount(people, kMinimumCells, kCellsPerRow);
    // Rounds up, so a part row counts as a whole one: 15 cells give (15 + 6) / 7 = 3 rows, 14 give
    // 2.
    const int rows = (count + kCellsPerRow - 1) / kCellsPerRow;
    const engine::Size size = view->contentSize();
    // Three rows need 3 * 150 + 2 * 5 = 460. The view's own height is the least used, so that a
    // short ranking still starts at the top; the inner max keeps zero rows from giving a negative
    // gap.
    const float height =
        std::max(size.height, static_cast<float>(rows) * kCellHeight +
                                  static_cast<float>(std::max(rows - 1, 0)) * kCellGapY);
    view->setInnerContainerSize(engine::Size(size.width, height));
    for (int i = 0; i < count; ++i) {
        RkWidgetLegionLsPeopleItem* cell = RkWidgetLegionLsPeopleItem::create();
        if (!cell) continue;
        // Cells beyond the last person only fill the grid: they get no person, no click handler
        // and no name. Names count from 1, as in "widgetLs_1".
        if (i < people) {
            cell->setPerson(ranking.people[static_cast<size_t>(i)].get());
            cell->clickEvent.addEvent(this, &RkViewLeagueSelect::onClickPeopleItemEvent);
            cell->setName(RkString::FormatString("%s_%d", cellPrefix.c_str(), i + 1));
        }
        cell->loadJsonWithUI();
        const int row = i / kCellsPerRow;
        // y grows upwards, so rows are measured down from the full height: row 0 lies at height -
        // 150, row 1 at height - 305. Cell 8 is the second in row 1, at x = 139.
        cell->setPosition(static_cast<float>(i % kCellsPerRow) * kCellPitchX,
                          height - (static_cast<float>(row + 1) * kCellHeight +
                                    static_cast<float>(row) * kCellGapY));
        view->addChild(cell);
    }
}

void RkViewLeagueSelect::clearOpponentOf(int list) {
    // The ranking the chosen opponent came from is drawn again: the choice,
    // and what was shown or asked for it, goes.
    if (_opponentList != list || !_chosenOpponent) return;
    _chosenOpponent.reset();
    _opponentList = 0;
    _layoutAskedFor = 0;
    if (_mapNode) clearMapCards();
}

void RkViewLeagueSelect::onClickPeopleItemEvent(engine::Ref* event) {
    // A tap while the ranking is closing would otherwise choose a second opponent and store 4 as
    // the list it came from, which is not a ranking.
    if (content.get() == kContentOpponentMaps) return;
    RkWidgetLegionLsPeopleItem* cell = eventValue<RkWidgetLegionLsPeopleItem*>(event);
    if (!cell || !cell->person.get()) return;
    // Made before the maps are asked for, because loadOppMaps does nothing without this node.
    makeMapNode();
    if (_mapNode) _mapNode->setVisible(false);
    // An own reference, so the opponent outlives a refill of the ranking, which drops its people.
    _chosenOpponent = engine::RefPtr<RkPVPLegionPeople>(cell->person.get());
    // Has to be read before content changes to 4 below; clearOpponentOf compares it with the
    // ranking being redrawn.
    _opponentList = content.get();
    _layoutAskedFor = 0;
    netGetOppMaps(_chosenOpponent->userId.get().text);
    content.set(kContentOpponentMaps);
    playCloseContent();
}

// ---- the opponent's maps ----

void RkViewLeagueSelect::loadOppMaps(const std::vector<int>& ids) {
    if (!_mapNode) return;
    // Also forgets the chosen card, so no choice from an earlier set of maps carries over.
    clearMapCards();
    auto* list = _mapNode->findWidget<engine::ui::ListView>("lstMap");
    if (!list) return;
    std::vector<RkPVPBattleItem*> maps;
    RkPvpBattleData::getRkPvpBattleData()->getBattleItems(ids, maps);
    std::vector<RkWidgetPVPMapSelectItem*> cards;
    float width = 0.f;
    for (RkPVPBattleItem* row : maps) {
        RkWidgetPVPMapSelectItem* card = RkWidgetPVPMapSelectItem::create();
        if (!card) continue;
        card->map.set(row);
        card->loadJsonWithUI();
        card->clickEvent.addEvent(this, &RkViewLeagueSelect::onClickPVPMapItemEvent);
        // Numbered by the cards made so far, so a card that could not be created leaves no gap:
        // the first is "widgetMap_1".
        card->setName(
            RkString::FormatString("%s_%d", "widgetMap", static_cast<int>(cards.size()) + 1));
        list->pushBackCustomItem(card);
        width += card->contentSize().width;
        cards.push_back(card);
    }
    // The first card is tapped from code, after its click handler is bound, so the first choice
    // takes the same path as one made by hand.
    if (!cards.empty()) cards.front()->onClickEvent(nullptr, engine::ui::TouchEventType::Ended);
    RkMapCardList::fit(*list, cards.size(), width);
}

void RkViewLeagueSelect::onClickPVPMapItemEvent(engine::Ref* event) {
    RkWidgetPVPMapSelectItem* card = eventValue<RkWidgetPVPMapSelectItem*>(event);
    if (!card) return;
    // The old card is cleared before the new one is marked. Tapping the same card twice therefore
    // leaves it selected.
    if (_chosenMapCard) _chosenMapCard->setSelected(false);
    card->setSelected(true);
    _chosenMapCard = card;
}

void RkViewLeagueSelect::onClickNextEvent(engine::Ref*, engine::ui::TouchEventType type) {
    if (!endedTouch(type)) return;
    // One tap starts one battle: nothing more is asked while a layout is
    // on its way.
    if (!_chosenMapCard || !_chosenMapCard->map.get() || !_chosenOpponent || _layoutAskedFor)
        return;
    netGetOppPVPMapEditData(_chosenOpponent->userId.get().text,
                            _chosenMapCard->map.get()->lock_id.get());
}

// ---- the battle ----

void RkViewLeagueSelect::onCloseNavEnd() {
    if (engine::Timeline* timeline = getTimeline()) timeline->clearLastFrameCallback();
    // The end of a closing starts a battle only when the flag and the map are both there;
    // otherwise nothing opens.
    if (startFlag.get() != 1 || !_battleMap) return;
    // Taken back before the child opens, so one copied layout starts one battle even if this runs
    // again.
    startFlag.set(0);
    RkUserData* user = RkUserData::getRkUserData();
    const std::string mapName = _battleMap->name.getString();
    // The record is complete before createBattleChoice is called. isPVP is true here, while the
    // fight-mode page sets it to false for its own battles.
    user->battleMode.set(1);
    user->isPVP.set(true);
    user->currBattleName.set(RkStringStruct(mapName));
    user->pvpMapName.set(RkStringStruct(mapName));
    user->pvpMapId.set(_battleMap->lock_id.get());
    user->pvpRival.set(RkStringStruct(_battleRival));
    // The same lock_id goes into pvpMapId and to the battle choice, so both mean the same map; the
    // fight-mode page passes 0 here instead.
    RkChildView::open(this, RkMainUIOpeners::createBattleChoice(1, _battleMap->lock_id.get()),
                      kBattleChoiceViewType, &RkViewLeagueSelect::onChildViewCloseEnd, childView);
}

void RkViewLeagueSelect::onChildViewCloseEnd(engine::Ref* /*event*/) {
    RkChildView::closed(this, childView);
}

bool RkViewLeagueSelect::onCloseView() {
    // An open child takes the close first. False then means that this view stays.
    if (RkChildView::closeOpen(childView)) return false;
    return RkViewBase::onCloseView();
}
