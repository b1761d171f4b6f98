// The layout editor's placing on the map, the saved layout it places again
// and the save request.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/effect/RkEffectsMines.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedItem.h"
#include "Classes/battle/skill/RkBattleSkillMines.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserTank.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/online/RkEditorData.h"
#include "Classes/online/RkMainPVPEditorUI.h"
#include "Classes/online/RkReplyFields.h"
#include "Classes/online/RkWidgetEditorMapSoldier.h"
#include "Classes/online/RkWidgetMapEditorItem.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

namespace {

// The editor's forts and mines stand on the own side, as the layout's
// defenders.
const int kLayoutSide = 10;
// Also the facing saved for a fort without members, and a filler argument for flags, whose branch
// in placeNormalItem ignores the facing.
const int kNewFortFacing = 1;
// The map objects of a layout: a flag.
const int kFlagElement = 6;
// The mines of the layout are the editor's own, laid as the mine skill lays
// them; a mine without that skill's row (one a fort's skill laid) is not.
const char* const kMineSkill = "SKILL_01";
const int kMineSkillType = 1;
// Kinds of the saved layout's objects.
const int kSavedMine = 2;
// These numbers are the reply's own and differ from RkEditorObjectType: a fort is 3 here but 4
// there, a squad 0 here but 1 there. Mixing the two would place the wrong kind of object.
const int kSavedSquad = 0;
const int kSavedHero = 1;
const int kSavedFort = 3;
const int kSavedFlag = 4;
// Map-view z of something standing at y: the lower, the nearer.
const int kMemberZBase = 10000;

// Fractions are cut off, not rounded: (120.9, 45.2) becomes "120,45". The same comma form is what
// getPos splits when a saved layout is read.
std::string pointText(const engine::Vec2& point) {
    return RkString::FormatString("%d,%d", static_cast<int>(point.x), static_cast<int>(point.y));
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The meaning of name depends on the list being written: forts pass their facing as text, mines
// and flags pass an empty string.
void writePlaced(Writer& writer, const engine::Vec2& point, const std::string& name) {
    writer.StartObject();
    writer.Key("point");
    writer.String(pointText(point).c_str());
    writer.Key("name");
    writer.String(name.c_str());
    writer.EndObject();
}

// A finished mine or one without a skill row is left out. A row lacking the "type" attribute reads
// as 0, which does not match the mine skill's 1, so it is left out too.
bool isLayoutMine(const RkEffectsMines* mine) {
    if (!mine || mine->finished || !mine->skillRow) return false;
    const tinyxml2::XMLElement* row = mine->skillRow->getXmlRoot();
    return row && row->IntAttribute("type", 0) == kMineSkillType;
}

// The heroes or squads among the placed ones, in placing order.
void writeUnits(Writer& writer, const char* key, const std::vector<RkBattleSoldier*>& placed,
                int dept) {
    // The key and its array are written even when no placed squad has this department, so the
    // request keeps the same keys whatever was placed.
    writer.Key(key);
    writer.StartArray();
    for (RkBattleSoldier* squad : placed) {
        if (squad->dept != dept) continue;
        writer.StartObject();
        writer.Key("point");
        // Where it stands once it has walked there.
        writer.String(pointText(squad->targetPoint).c_str());
        // Heroes are sent with their id as well as their name; the other departments go by name
        // alone.
        if (dept == kDeptHero) {
            writer.Key("id");
            writer.Int(squad->unitId);
        }
        writer.Key("name");
        writer.String(squad->soldierName.c_str());
        writer.EndObject();
    }
    writer.EndArray();
}

bool holds(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Used both for the save request and for the bookkeeping after a good save, so the two agree on
// which heroes count as placed.
std::vector<int> heroIdsOf(const std::vector<RkBattleSoldier*>& placed) {
    std::vector<int> ids;
    for (RkBattleSoldier* squad : placed) {
        if (squad->dept == kDeptHero) ids.push_back(squad->unitId);
    }
    return ids;
}

// The unit a saved layout entry names: the member "Soldier" or "super" of
// the element of list whose "id" is the entry's "fighters_id".
const rapidjson::Value* savedUnit(const rapidjson::Value& value, const char* list,
                                  const char* member, const std::string& fighter) {
    // A fighter that is no whole number, or one without a matching element, gives null, which
    // placeSavedUnits treats as a unit the player does not own. A non-null result points into
    // value and is good only as long as that document lives.
    long id = 0;
    if (!RkReplyFields::wholeNumber(fighter, id)) return nullptr;
    const rapidjson::Value* entry =
        RkReplyFields::entryWithId(RkReplyFields::arrayOf(value, list), member, id);
    return entry ? &(*entry)[member] : nullptr;
}

}  // namespace

void RkMainPVPEditorUI::loadSoldiers() {
    auto* list = findWidget<engine::ui::ListView>("lstSoldier");
    if (!list || !_map) return;
    // Emptying the list first lets the palette be filled from scratch; the fort and flag pointers
    // are set again further down to the new entries.
    list->removeAllItems();
    addUnitItems();
    const struct {
        RkEditorObjectType type;
        int count;
        const char* name;
    } entries[] = {{RkEditorObjectType::Fort, _map->fort_count.get(), "widgetFort"},
                   {RkEditorObjectType::Flag, _map->flag_count.get(), "widgetFlag"}};
    for (const auto& entry : entries) {
        RkWidgetMapEditorItem* item = RkWidgetMapEditorItem::create(entry.type, entry.count);
        if (!item) continue;
        item->setName(entry.name);
        item->loadJsonWithUI();
        item->clickEvent.addEvent(this, &RkMainPVPEditorUI::onClickNormalItemEvent);
        (entry.type == RkEditorObjectType::Fort ? _fortItem : _flagItem) = item;
        list->pushBackCustomItem(item);
        // A map that allows no forts or no flags still gets the entry, disabled from the start. It
        // must already be in the list here, because moveAfterEnabled does nothing for an item it
        // cannot find.
        if (entry.count <= 0) {
            item->setCanEnabled(false);
            moveAfterEnabled(item);
        }
    }
}

void RkMainPVPEditorUI::onClickNormalItemEvent(engine::Ref* event) {
    auto* data = dynamic_cast<RkAutoDataEvent<RkWidgetMapEditorItem*>*>(event);
    RkWidgetMapEditorItem* item = data ? data->getValue() : nullptr;
    if (!item) return;
    dropChoice(_chosenUnit);
    // Compared before resetSelectData, which clears _chosen; afterwards a second tap on the same
    // entry would look like a new choice.
    const bool again = item == _chosen;
    resetSelectData();
    if (!again) {
        _chosen = item;
        item->setSelected(true);
        showMask(true);
    }
    dropChoice(_selectedMarker);
    closeNav();
}

void RkMainPVPEditorUI::onClickMap(engine::Ref* event) {
    auto* data = dynamic_cast<RkAutoDataEvent<engine::Vec2>*>(event);
    // One of the three is enough. Choosing a unit entry clears _chosen, and choosing a fort or
    // flag entry clears the unit and the tank, so the branches below have one thing to place.
    const bool chosen = _selectedUnit || _selectedTank || _chosen;
    if (!data || !chosen || !_world) return;
    const engine::Vec2 point = data->getValue();
    RkMapObstacleData* obstacles = _world->getObstacleData();
    // isObstacle answers whether the point is free of the colour.
    if (obstacles && !obstacles->isObstacle(1, point)) {
        if (RkGameSceneBase* scene = RkGameSceneBase::getRuningScene())
            scene->showBubbleMsg(0, "MSG_PVP_LAYOUT_OBSTACLE", true);
        // The choice is kept, so the player can tap another spot without choosing the entry again.
        return;
    }
    if (_selectedUnit || _selectedTank) {
        // The add methods return nothing, so success is read from the sizes: a hero or squad
        // lengthens _placed, a tank lengthens _markers. An unchanged sum means that nothing was
        // placed.
        const size_t before = _placed.size() + _markers.size();
        if (_selectedUnit)
            addSoldierToMap(_chosenUnit, point);
        else
            addTankToMap(_chosenUnit, point);
        // A unit the world could not take (a squad without a template)
        // keeps its entry.
        if (_placed.size() + _markers.size() > before) disableUnitItem(_chosenUnit);
        resetSelectData();
        return;
    }
    // A fort or flag entry stays chosen until none are left.
    addNormalItemToMap(_chosen, point);
}

void RkMainPVPEditorUI::addSoldierToMap(RkWidgetSoldierPlayedItem* item,
                                        const engine::Vec2& point) {
    // A null entry, or a unit that is neither a hero nor a squad, adds nothing, and onClickMap
    // then leaves the entry enabled.
    RkUserSoldierBase* unit = item ? item->getSoldier() : nullptr;
    if (auto* hero = dynamic_cast<RkUserSuper*>(unit)) {
        addBattleSoldier(RkBattleSoldier::create(hero), point);
    } else if (auto* squad = dynamic_cast<RkUserSoldier*>(unit)) {
        addBattleSoldier(RkBattleSoldier::create(squad), point);
    }
}

bool RkMainPVPEditorUI::addBattleSoldier(std::unique_ptr<RkBattleSoldier> squad,
                                         const engine::Vec2& point) {
    if (!squad || !_world || !_map) return false;
    // The raw pointer is taken before ownership moves to the world. It is used again only if the
    // world's soldier count grew, since a squad the world refused may already be gone.
    RkBattleSoldier* placed = squad.get();
    const size_t before = _world->getSoldiers().size();
    _world->addBattleSoldier(std::move(squad), _map->getMinDistanceRallyPoint(point));
    if (_world->getSoldiers().size() == before) return false;
    _placed.push_back(placed);
    // The squad starts at the rally point and walks to the tap. The save writes targetPoint, so
    // saving during the walk still records the destination.
    placed->moveTo(true, point);
    return true;
}

void RkMainPVPEditorUI::addTankToMap(RkWidgetSoldierPlayedItem* item, const engine::Vec2& point) {
    engine::ui::ScrollView* view = _world ? _world->getMapView() : nullptr;
    if (!item || !item->getTank() || !view) return;
    auto record = std::make_unique<RkEditorData>();
    record->type = RkEditorObjectType::Tank;
    record->name = item->getTank()->name.getString();
    record->position = point;
    RkWidgetEditorMapSoldier* marker = RkWidgetEditorMapSoldier::create();
    if (!marker) return;
    marker->type = RkEditorObjectType::Tank;
    // The marker holds a plain pointer to the record. Moving the unique_ptr into _records leaves
    // the record's address unchanged, even when that vector grows, so the pointer stays good as
    // long as the entry is kept there.
    marker->record = record.get();
    marker->tank = item->getTank();
    marker->item = item;
    marker->loadJsonWithUI();
    // The tank's "name" is its table row; the marker shows the entry's name.
    if (auto* label = item->findWidget<engine::ui::BitmapText>("bmFontName"))
        marker->setContent(label->getString());
    marker->setPosition(point);
    marker->clickEvent.addEvent(this, &RkMainPVPEditorUI::onClickMapSoldierItemEvent);
    // A marker at y 300 gets z 9700 and one at y 100 gets 9900, so the lower one is drawn in
    // front.
    view->addChild(marker, kMemberZBase - static_cast<int>(point.y));
    _markers.push_back(marker);
    _records.push_back(std::move(record));
    // Clears the unit and tank choice but not _chosenUnit, which onClickMap still needs after this
    // returns to disable the entry.
    resetSelectData();
}

void RkMainPVPEditorUI::onClickMapSoldierItemEvent(engine::Ref* event) {
    auto* data = dynamic_cast<RkAutoDataEvent<RkWidgetEditorMapSoldier*>*>(event);
    RkWidgetEditorMapSoldier* marker = data ? data->getValue() : nullptr;
    if (!marker) return;
    dropChoice(_chosenUnit);
    if (_selectedMarker) _selectedMarker->setSelected(false);
    _selectedMarker = marker;
    marker->setSelected(true);
    // Drops the palette's choice but leaves _selectedMarker alone, so the highlight just set
    // stays. unSelectItem would take it off again.
    resetSelectData();
    selectMapSoldier(marker);
}

void RkMainPVPEditorUI::addNormalItemToMap(RkWidgetMapEditorItem* item, const engine::Vec2& point) {
    placeNormalItem(item, point, kNewFortFacing);
}

bool RkMainPVPEditorUI::placeNormalItem(RkWidgetMapEditorItem* item, const engine::Vec2& point,
                                        int facing) {
    // The entry's remaining count is the limit for taps and saved objects alike. With a
    // "fort_count" of 2, a third saved fort ends here with false and the caller logs it.
    if (!item || item->count.get() <= 0 || !_world) return false;
    if (item->getType() == RkEditorObjectType::Fort) {
        std::unique_ptr<RkBattleSoldier> fort = RkBattleSoldier::createFort(kLayoutSide, facing);
        RkBattleSoldier* placed = fort.get();
        const size_t before = _world->getSoldiers().size();
        _world->addBattleSoldier(std::move(fort), point);
        if (_world->getSoldiers().size() == before) return false;
        _forts.push_back(placed);
    } else if (item->getType() == RkEditorObjectType::Flag) {
        RkPVPData* pvp = RkUserData::getRkUserData()->pvp.getObject();
        // The player's PVP record is needed to make the element, so without it no flag can be
        // placed and the count stays as it was.
        if (!pvp) return false;
        // The world builds a flag from a layout element; the element only
        // carries the point over, so the editor's record stays empty.
        RkPVPOtherTemplate* element =
            pvp->createRkPVPOtherTemplate(kFlagElement, pointText(point), 0);
        const size_t before = _world->otherObjects.size();
        _world->create(element);
        pvp->clearAllData();
        if (_world->otherObjects.size() == before) return false;
        // The new flag is read from the end of the world's list, after the size check has shown
        // that one was added.
        _flags.push_back(_world->otherObjects.back());
        makeFlagSelectable(_flags.back());
    } else {
        return false;
    }
    // Lowered only after the world has taken the object, so a refused placing costs the player
    // nothing.
    item->count.set(item->count.get() - 1);
    item->updateUI();
    if (item->count.get() == 0) {
        item->setCanEnabled(false);
        // While a saved layout is being placed, the used-up entry need not be the chosen one; the
        // check leaves a choice of another entry untouched.
        if (item == _chosen) unSelectItem();
        moveAfterEnabled(item);
    }
    return true;
}

void RkMainPVPEditorUI::onNetCallGetPrevDataEvent(const rapidjson::Value& value) {
    if (RkPVPData* pvp = RkUserData::getRkUserData()->pvp.getObject()) pvp->clearAllData();
    auto combat = value.FindMember("lstCombat");
    // A reply without an "lstCombat" array places nothing, and the editor simply starts with an
    // empty layout.
    if (combat == value.MemberEnd() || !combat->value.IsArray() || !_map) return;
    // The edges count as inside the map: with a width of 2000, x 2000 is kept and x 2001 is
    // skipped.
    const float width = static_cast<float>(_map->map_width.get());
    const float height = static_cast<float>(_map->map_height.get());
    for (const rapidjson::Value& entry : combat->value.GetArray()) {
        if (!entry.IsObject()) continue;
        // A missing type becomes -1, which matches no saved kind and ends in the last branch's log
        // line.
        const int type = RkReplyFields::intOr(entry, "type", -1);
        const std::string where = RkNetWorkScene::getReplyText(entry, "coordinates");
        const engine::Vec2 point = RkUtility::getPos(where, ",");
        // A saved layout is bounded before use: a point off the map or a
        // facing other than 1 to 4 is skipped, and so is what the map's
        // limits no longer allow.
        if (point.x < 0.f || point.y < 0.f || point.x > width || point.y > height) {
            engine::log("layout editor: skipped a saved object at \"%s\" off the map",
                        where.c_str());
            // Skips this one object; the rest of the layout is still placed.
            continue;
        }
        if (type == kSavedSquad || type == kSavedHero) {
            placeSavedUnits(value, entry, type, point);
        } else if (type == kSavedFort) {
            // For a fort, "fighters_id" holds the facing. Text that does not start with a number
            // gives 0 from atoi, which the range check below rejects.
            const int facing =
                std::atoi(RkNetWorkScene::getReplyText(entry, "fighters_id").c_str());
            if (facing < 1 || facing > 4) {
                engine::log("layout editor: skipped a saved fort facing %d", facing);
                continue;
            }
            if (!placeNormalItem(_fortItem, point, facing))
                engine::log("layout editor: skipped a saved fort beyond the map's limit");
        } else if (type == kSavedMine) {
            if (!placeMine(point))
                engine::log("layout editor: skipped a saved mine beyond the map's limit");
        } else if (type == kSavedFlag) {
            if (!placeNormalItem(_flagItem, point, kNewFortFacing))
                engine::log("layout editor: skipped a saved flag beyond the map's limit");
        } else {
            engine::log("layout editor: saved object of type %d not placed", type);
        }
    }
}

bool RkMainPVPEditorUI::placeMine(const engine::Vec2& point) {
    if (!_world || _world->mineCount.get() < 1) return false;
    RkSkillTemplate* row = RkSkillData::getRkSkillData()->getSkill(kMineSkill);
    if (!row) return false;
    // Parsed once, on the first saved mine, and then shared by the later ones.
    if (!_mineRow) {
        _mineRow = engine::RefPtr<RkSkillLevelTemplate>(new RkSkillLevelTemplate());
        // Gives back the reference held since new, leaving _mineRow as the row's owner.
        _mineRow->release();
        _mineRow->parseByXML(row->getXmlRoot());
        _mineRow->init();
    }
    RkEffectsMines* mine = RkEffectsMines::create(RkBattleSkillMines::kMinePicture);
    if (!mine) return false;
    // This row is what lets isLayoutMine recognise the mine; without it a saved mine would be
    // missing from the next save.
    mine->skillRow = _mineRow.get();
    mine->side = kLayoutSide;
    mine->triggerRange = static_cast<float>(row->hit.get());
    mine->attack = row->att.get();
    mine->blastRadius = static_cast<float>(row->att_angle.get());
    mine->setPosition(point);
    mine->loadJsonWithUI();
    // Taken off only once the mine exists, so an earlier return leaves the allowance unchanged.
    _world->mineCount.set(_world->mineCount.get() - 1);
    return true;
}

void RkMainPVPEditorUI::placeSavedUnits(const rapidjson::Value& value,
                                        const rapidjson::Value& entry, int type,
                                        const engine::Vec2& point) {
    const bool hero = type == kSavedHero;
    const std::string fighter = RkNetWorkScene::getReplyText(entry, "fighters_id");
    const rapidjson::Value* saved = hero ? savedUnit(value, "supersARR", "super", fighter)
                                         : savedUnit(value, "soldiersARR", "Soldier", fighter);
    // An entry that names no unit leaves the name empty, and both searches below are skipped, so
    // it ends as not owned.
    const std::string name = saved ? RkNetWorkScene::getReplyText(*saved, "name") : "";
    // Found by exact name (and a hero by its id too): a name's prefix may
    // belong to another unit.
    RkUserData* user = RkUserData::getRkUserData();
    RkUserSoldierBase* owned = nullptr;
    if (hero && saved) {
        // A saved hero without an id gets -1, so its name alone is not enough unless an owned hero
        // has that id.
        const int id = RkReplyFields::intOr(*saved, "id", -1);
        for (RkUserSuper* candidate : user->super.getRows()) {
            if (candidate->name.getString() == name && candidate->id.get() == id) owned = candidate;
        }
    } else if (saved) {
        for (RkUserSoldier* candidate : user->soldier.getRows()) {
            if (candidate->name.getString() == name) owned = candidate;
        }
    }
    if (!owned) {
        engine::log("layout editor: skipped a saved unit \"%s\" the player does not own",
                    fighter.c_str());
        return;
    }
    const int dept = hero ? kDeptHero : kDeptSoldier;
    for (RkBattleSoldier* squad : _placed) {
        // The department is compared too, so a hero and a squad that share a name do not count as
        // the same unit.
        if (squad->dept == dept && squad->soldierName == name) {
            engine::log("layout editor: skipped \"%s\", saved twice", name.c_str());
            return;
        }
    }
    std::unique_ptr<RkBattleSoldier> squad =
        hero ? RkBattleSoldier::create(static_cast<RkUserSuper*>(owned))
             : RkBattleSoldier::create(static_cast<RkUserSoldier*>(owned));
    // If the world refuses the squad, its palette entry stays enabled and the player can still try
    // to place it.
    if (!addBattleSoldier(std::move(squad), point)) return;
    // A hero below full HP has no entry and is still placed.
    if (RkWidgetSoldierPlayedItem* item = unitItemOf(name)) disableUnitItem(item);
}

void RkMainPVPEditorUI::keepSavedHeroes() {
    if (!_map) return;
    const int mapId = _map->lock_id.get();
    const std::vector<int> placed = heroIdsOf(_placed);
    for (RkUserSuper* hero : RkUserData::getRkUserData()->super.getRows()) {
        std::vector<int>& maps = hero->savedLayoutMapIds;
        // Removing the map before adding it back keeps it from being listed twice. With map 7, a
        // list of 7, 9 becomes 9, 7 for a placed hero and 9 for one left out.
        maps.erase(std::remove(maps.begin(), maps.end(), mapId), maps.end());
        if (holds(placed, hero->id.get())) maps.push_back(mapId);
    }
}

std::string RkMainPVPEditorUI::saveText() const {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("battle_id");
    const int mapId = _map ? _map->lock_id.get() : 0;
    writer.Int(mapId);
    writeUnits(writer, "soldiers", _placed, kDeptSoldier);
    // Heroes this login saved into the map's layout and now left out.
    const std::vector<int> placedHeroes = heroIdsOf(_placed);
    writer.Key("remove_supers");
    writer.StartArray();
    for (RkUserSuper* hero : RkUserData::getRkUserData()->super.getRows()) {
        // For map 7, a hero whose list holds 7 and who is not placed now is sent for removal; one
        // whose list lacks 7 is passed over, as there is nothing to remove.
        if (holds(placedHeroes, hero->id.get()) || !holds(hero->savedLayoutMapIds, mapId)) continue;
        writer.StartObject();
        writer.Key("id");
        writer.Int(hero->id.get());
        writer.EndObject();
    }
    writer.EndArray();
    writeUnits(writer, "supers", _placed, kDeptHero);
    // Tanks placed by a tap go into _markers and not into _placed, so they do not appear in this
    // array.
    writeUnits(writer, "tanks", _placed, kDeptTank);
    writer.Key("bunker");
    writer.StartArray();
    for (RkBattleSoldier* fort : _forts) {
        // The facing is read from the fort's first member at save time, so a turn made after
        // placing is saved. A fort without members falls back to 1.
        const int facing = fort->getPlayers().empty() ? kNewFortFacing
                                                      : fort->getPlayers().front()->getDirection();
        writePlaced(writer, fort->occupyPoint, std::to_string(facing));
    }
    writer.EndArray();
    writer.Key("mines");
    writer.StartArray();
    if (_world) {
        // The editor keeps no list of mines, so they are picked out of the world's effects. That
        // covers the saved mines placed again as well as those laid since.
        for (RkEffectsBase* effect : _world->effects) {
            auto* mine = dynamic_cast<RkEffectsMines*>(effect);
            if (isLayoutMine(mine)) writePlaced(writer, mine->position(), "");
        }
    }
    writer.EndArray();
    writer.Key("flags");
    writer.StartArray();
    for (RkBattlePlayer* flag : _flags) writePlaced(writer, flag->getMapPosition(), "");
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

void RkMainPVPEditorUI::netSaveData() {
    // Sends the text as built, which keeps saveText's key order. The answer comes back through
    // onNetCallEvent under the same type.
    RkNetWorkScene::sendGameTextAndWait(saveText(), kSaveType);
}
