// The layout editor's palette, placing on the map and the save request.
#include <cstdlib>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/effect/RkEffectsMines.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/skill/RkBattleSkillMines.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/online/RkMainPVPEditorUI.h"
#include "Classes/online/RkReplyFields.h"
#include "Classes/online/RkWidgetMapEditorItem.h"
#include "engine/Log.h"
#include "engine/ui/ListView.h"

namespace {

// The editor's forts and mines stand on the own side, as the layout's
// defenders.
const int kLayoutSide = 10;
const int kNewFortFacing = 1;
// The map objects of a layout: a flag.
const int kFlagElement = 6;
// The mines of the layout are the editor's own, laid as the mine skill lays
// them; a mine without that skill's row (one a fort's skill laid) is not.
const char* const kMineSkill = "SKILL_01";
const int kMineSkillType = 1;
// Kinds of the saved layout's objects.
const int kSavedMine = 2;
const int kSavedFort = 3;
const int kSavedFlag = 4;

std::string pointText(const engine::Vec2& point) {
    return RkString::FormatString("%d,%d", static_cast<int>(point.x), static_cast<int>(point.y));
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writePlaced(Writer& writer, const engine::Vec2& point, const std::string& name) {
    writer.StartObject();
    writer.Key("point");
    writer.String(pointText(point).c_str());
    writer.Key("name");
    writer.String(name.c_str());
    writer.EndObject();
}

bool isLayoutMine(const RkEffectsMines* mine) {
    if (!mine || mine->finished || !mine->skillRow) return false;
    const tinyxml2::XMLElement* row = mine->skillRow->getXmlRoot();
    return row && row->IntAttribute("type", 0) == kMineSkillType;
}

void writeEmptyList(Writer& writer, const char* key) {
    writer.Key(key);
    writer.StartArray();
    writer.EndArray();
}

}  // namespace

void RkMainPVPEditorUI::loadSoldiers() {
    auto* list = findWidget<engine::ui::ListView>("lstSoldier");
    if (!list || !_map) return;
    list->removeAllItems();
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
        if (entry.count <= 0) {
            item->setCanEnabled(false);
            moveAfterEnabled(item);
        }
    }
}

void RkMainPVPEditorUI::moveAfterEnabled(RkWidgetMapEditorItem* item) {
    auto* list = findWidget<engine::ui::ListView>("lstSoldier");
    if (!list) return;
    const long at = list->indexOf(item);
    if (at < 0) return;
    // Kept alive between the remove and the insert.
    engine::RefPtr<RkWidgetMapEditorItem> keep(item);
    list->removeItem(at);
    long boundary = 0;
    for (engine::ui::Widget* other : list->items()) {
        auto* entry = dynamic_cast<RkWidgetMapEditorItem*>(other);
        if (entry && !entry->isCanEnabled()) break;
        ++boundary;
    }
    list->insertCustomItem(item, boundary);
}

void RkMainPVPEditorUI::onClickNormalItemEvent(engine::Ref* event) {
    auto* data = dynamic_cast<RkAutoDataEvent<RkWidgetMapEditorItem*>*>(event);
    RkWidgetMapEditorItem* item = data ? data->getValue() : nullptr;
    if (!item) return;
    if (item == _chosen) {
        unSelectItem();
        return;
    }
    if (_chosen) _chosen->setSelected(false);
    _chosen = item;
    item->setSelected(true);
    if (_world) _world->setSelectedSoldier(nullptr);
    if (engine::Node* mask = findInChildByName("panMask")) mask->setVisible(true);
    closeNav();
}

void RkMainPVPEditorUI::unSelectItem() {
    if (_chosen) _chosen->setSelected(false);
    _chosen = nullptr;
    if (engine::Node* mask = findInChildByName("panMask")) mask->setVisible(false);
}

void RkMainPVPEditorUI::onClickMap(engine::Ref* event) {
    auto* data = dynamic_cast<RkAutoDataEvent<engine::Vec2>*>(event);
    if (!data || !_chosen || !_world) return;
    const engine::Vec2 point = data->getValue();
    RkMapObstacleData* obstacles = _world->getObstacleData();
    // isObstacle answers whether the point is free of the colour.
    if (obstacles && !obstacles->isObstacle(1, point)) {
        if (RkGameSceneBase* scene = RkGameSceneBase::getRuningScene())
            scene->showBubbleMsg(0, "MSG_PVP_LAYOUT_OBSTACLE", true);
        return;
    }
    addNormalItemToMap(_chosen, point);
}

void RkMainPVPEditorUI::addNormalItemToMap(RkWidgetMapEditorItem* item, const engine::Vec2& point) {
    placeNormalItem(item, point, kNewFortFacing);
}

bool RkMainPVPEditorUI::placeNormalItem(RkWidgetMapEditorItem* item, const engine::Vec2& point,
                                        int facing) {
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
        if (!pvp) return false;
        // The world builds a flag from a layout element; the element only
        // carries the point over, so the editor's record stays empty.
        RkPVPOtherTemplate* element =
            pvp->createRkPVPOtherTemplate(kFlagElement, pointText(point), 0);
        const size_t before = _world->otherObjects.size();
        _world->create(element);
        pvp->clearAllData();
        if (_world->otherObjects.size() == before) return false;
        _flags.push_back(_world->otherObjects.back());
        makeFlagSelectable(_flags.back());
    } else {
        return false;
    }
    item->count.set(item->count.get() - 1);
    item->updateUI();
    if (item->count.get() == 0) {
        item->setCanEnabled(false);
        if (item == _chosen) unSelectItem();
        moveAfterEnabled(item);
    }
    return true;
}

void RkMainPVPEditorUI::onNetCallGetPrevDataEvent(const rapidjson::Value& value) {
    if (RkPVPData* pvp = RkUserData::getRkUserData()->pvp.getObject()) pvp->clearAllData();
    auto combat = value.FindMember("lstCombat");
    if (combat == value.MemberEnd() || !combat->value.IsArray() || !_map) return;
    const float width = static_cast<float>(_map->map_width.get());
    const float height = static_cast<float>(_map->map_height.get());
    for (const rapidjson::Value& entry : combat->value.GetArray()) {
        if (!entry.IsObject()) continue;
        const int type = RkReplyFields::intOr(entry, "type", -1);
        const std::string where = RkNetWorkScene::getReplyText(entry, "coordinates");
        const engine::Vec2 point = RkUtility::getPos(where, ",");
        // A saved layout is bounded before use: a point off the map or a
        // facing other than 1 to 4 is skipped, and so is what the map's
        // limits no longer allow.
        if (point.x < 0.f || point.y < 0.f || point.x > width || point.y > height) {
            engine::log("layout editor: skipped a saved object at \"%s\" off the map",
                        where.c_str());
            continue;
        }
        if (type == kSavedFort) {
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
    if (!_mineRow) {
        _mineRow = engine::RefPtr<RkSkillLevelTemplate>(new RkSkillLevelTemplate());
        _mineRow->release();
        _mineRow->parseByXML(row->getXmlRoot());
        _mineRow->init();
    }
    RkEffectsMines* mine = RkEffectsMines::create(RkBattleSkillMines::kMinePicture);
    if (!mine) return false;
    mine->skillRow = _mineRow.get();
    mine->side = kLayoutSide;
    mine->triggerRange = static_cast<float>(row->hit.get());
    mine->attack = row->att.get();
    mine->blastRadius = static_cast<float>(row->att_angle.get());
    mine->setPosition(point);
    mine->loadJsonWithUI();
    _world->mineCount.set(_world->mineCount.get() - 1);
    return true;
}

std::string RkMainPVPEditorUI::saveText() const {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("battle_id");
    writer.Int(_map ? _map->lock_id.get() : 0);
    for (const char* key : {"soldiers", "remove_supers", "supers", "tanks"})
        writeEmptyList(writer, key);
    writer.Key("bunker");
    writer.StartArray();
    for (RkBattleSoldier* fort : _forts) {
        const int facing = fort->getPlayers().empty() ? kNewFortFacing
                                                      : fort->getPlayers().front()->getDirection();
        writePlaced(writer, fort->occupyPoint, std::to_string(facing));
    }
    writer.EndArray();
    writer.Key("mines");
    writer.StartArray();
    if (_world) {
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
    if (!RkNetWorkScene::sendGameText(saveText(), kSaveType).empty()) RkViewWaiting::showWaiting();
}
