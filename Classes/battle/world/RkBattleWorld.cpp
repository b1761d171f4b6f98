/*
 * Sets up one battle from its level record and keeps what its units, map and effects share. The
 * constructor takes the prepared seed and level, registers the world as the current one and
 * replaces the game clock; the destructor undoes this, but leaves alone whatever a newer world has
 * taken over. loadBattleItem has to choose the level before loadWorld, which seeds the random
 * numbers and then builds obstacles, map, trees, units and fort in a fixed order. Once loaded, the
 * map view scrolls to points and shows craters and effects, stacked by z order.
 */
#include "Classes/battle/world/RkBattleWorld.h"

#include <algorithm>
#include <cmath>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkTimeSource.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleHudLink.h"
#include "Classes/battle/ai/RkBattleAIManager.h"
#include "Classes/battle/effect/RkEffectsBase.h"
#include "Classes/battle/map/RkMapObstacleData.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkWorldLists.h"
#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkBattleTreeData.h"
#include "Classes/data/RkPVPData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserRows.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"

namespace {
// The world made last. Two worlds can overlap for a while, so the older one must check that it is
// still the current one before clearing this.
RkBattleWorld* sCurrWorld = nullptr;
// A static inside a function is built on first use, so a creator can be registered during static
// start-up, whatever the order of the files.
std::function<RkUILayout*()>& resultPanelCreator() {
    static std::function<RkUILayout*()> creator;
    return creator;
}
RkBattleWorld::NextBattle& nextBattle() {
    static RkBattleWorld::NextBattle next;
    return next;
}

// 2001-09-09, before any real clock the game meets.
constexpr time_t kBattleEpoch = 1000000000;
constexpr int kTreeOpacity = 125;
// Upper tree images get this minus their y, so trees further down the screen are drawn in front: y
// 300 gives 9700 and y 500 gives 9500.
constexpr int kTreeZBase = 10000;

std::string currBattleName() {
    RkUserData* user = RkUserData::peekRkUserData();
    return user ? user->currBattleName.get().text : std::string();
}

// The first battle of the group whose name begins with name.
RkBattleItem* findBattle(const RkVectorDataTemplate<RkBattleGroupTemplate>& groups,
                         const std::string& groupName, const std::string& name) {
    RkBattleGroupTemplate* group = groups.getByName(groupName);
    return group ? RkUserRows::byNamePrefix(group->battles, name) : nullptr;
}
}  // namespace

RkBattleWorld::RkBattleWorld() {
    // True only for the world that really made the manager; the destructor uses it to decide who
    // destroys it.
    _madeAIManager = RkBattleAIManager::create();
    _battleSeed = nextBattle().seed;
    _chosenItem = nextBattle().level;
    // The prepared battle counts once. Without this reset the next world would start with the same
    // seed and level again.
    nextBattle() = NextBattle();
    sCurrWorld = this;
    RkBattleWorldAccess::setCurrWorld(this);
    RkBattleWorldState::setCurrWorld(this);
    // The world's own clock: the same epoch for every battle plus the whole
    // seconds the world has stepped. Buffer ends and the draws that read
    // the clock then repeat in every battle, whatever the time of day or
    // the phase of the game clock's seconds when it starts. Timers of the
    // base that fall due meanwhile complete once the battle is left.
    RkTimeSource::set([this]() { return kBattleEpoch + static_cast<time_t>(_elapsed); });
}

RkBattleWorld::~RkBattleWorld() {
    // Members still on the map outlive the world: they drop its
    // subscriptions and leave the index.
    for (const std::vector<RkBattlePlayer*>* list : {&players, &otherObjects, &fighters}) {
        for (RkBattlePlayer* member : *list) releaseMember(member);
    }
    // Skills first: a lender takes its buffers back while every squad and
    // the world's registration still exist.
    for (auto& soldier : _soldiers) soldier->releaseSkills();
    // Members still on the map die after their squads; they only keep a
    // squad pointer, cleared here so none points at a deleted squad.
    for (auto& soldier : _soldiers) {
        for (RkBattlePlayer* member : soldier->getPlayers()) member->setBattleSoldier(nullptr);
    }
    _soldiers.clear();
    _soldierList.clear();
    if (sCurrWorld == this) {
        sCurrWorld = nullptr;
        // The installed clock captures this world, so it must not outlive it. If a newer world is
        // current, its constructor has already put its own clock in place, and that one must stay.
        RkTimeSource::set(nullptr);
    }
    if (RkBattleWorldAccess::getCurrWorld() == this) RkBattleWorldAccess::setCurrWorld(nullptr);
    if (RkBattleWorldState::getCurrWorld() == this) RkBattleWorldState::setCurrWorld(nullptr);
    // A world made while this one still lived (its scene fading in over
    // this one's) found the manager there and did not make it: it takes
    // the manager over, or its squads would go on without their AI.
    if (_madeAIManager) {
        if (sCurrWorld && sCurrWorld != this) {
            // Say world A made the manager and B came while A lived. If A goes first, B inherits
            // the duty and destroys the manager later; if B goes first, its flag is false and A
            // still does it.
            sCurrWorld->_madeAIManager = true;
        } else {
            RkBattleAIManager::destroy();
        }
    }
}

RkBattleWorld* RkBattleWorld::getCurrWorld() {
    return sCurrWorld;
}

void RkBattleWorld::setResultPanelCreator(std::function<RkUILayout*()> creator) {
    resultPanelCreator() = std::move(creator);
}

// Has to be called before the world is constructed, because only the constructor reads it.
void RkBattleWorld::setNextBattle(const NextBattle& next) {
    nextBattle() = next;
}

void RkBattleWorld::openResultPanel() {
    const std::function<RkUILayout*()>& creator = resultPanelCreator();
    RkUILayout* panel = creator ? creator() : nullptr;
    if (!panel) {
        engine::log("battle world: the battle is over and no result panel is registered");
        return;
    }
    panel->loadJsonWithUI();
    if (RkGameSceneBase* scene = RkGameSceneBase::getNextScene()) scene->addChild(panel);
}

// A level handed over through setNextBattle wins. Otherwise the editor and PvP battles look the
// map up by name, and other battles search the player's current group by battle mode. Without a
// player record _battleItem is not touched.
void RkBattleWorld::loadBattleItem() {
    RkUserData* user = RkUserData::peekRkUserData();
    if (!user) {
        engine::log("battle world: no player record, no level");
        return;
    }
    if (_chosenItem) {
        _battleItem = _chosenItem;
        return;
    }
    const std::string mapName = user->pvpMapName.get().text;
    if (worldMode.get() == kModeEditor || user->isPVP.get()) {
        RkPvpBattleData* maps = RkPvpBattleData::getRkPvpBattleData();
        RkPVPBattleItem* item = maps ? maps->getBattleItem(mapName) : nullptr;
        _battleItem = item;
        // The player's current battle name then matches the map, which loadWorld reports through
        // currBattleName. In the editor the name is left alone.
        if (item && worldMode.get() == kModeBattle) user->currBattleName.set(item->name.get());
    } else {
        RkBattleData* battles = RkBattleData::getRkBattleData();
        const std::string group = user->currBattleGroupName.get().text;
        const std::string name = user->currBattleName.get().text;
        // Cleared first, so that an unknown battle mode or missing tables leave no level rather
        // than an earlier one.
        _battleItem = nullptr;
        if (battles && user->battleMode.get() == 1) {
            _battleItem = findBattle(battles->getBattles(), group, name);
        } else if (battles && user->battleMode.get() == 2) {
            _battleItem = findBattle(battles->getInstances(), group, name);
        }
    }
    if (!_battleItem) engine::log("battle world: no level \"%s\"", currBattleName().c_str());
}

// The order of the steps matters: the map's size and image exist before units are placed, and
// drawLine needs the obstacle data. Every step that draws random numbers also shifts the later
// draws, so moving one changes what a given seed produces.
void RkBattleWorld::loadWorld() {
    // Every draw of the battle comes after this seed.
    _usedSeed = _battleSeed ? *_battleSeed : RkUtility::getRandom();
    RkUtility::seedRandom(_usedSeed);
    // Puts the world's clock back to the epoch, so that end times set while loading are the same
    // in each battle.
    _elapsed = 0.0;
    if (RkJniHelper* jni = RkJniHelper::getHelper()) jni->startBattle(currBattleName());
    // By now the generator is seeded and the start reported, but without a level nothing else is
    // built, as the steps below read _battleItem unchecked.
    if (!_battleItem) {
        engine::log("battle world: loading without a level");
        return;
    }
    // Types 2 and 4 relax the own side, 5 the neutral one, 1 and 3 the enemy; with another type
    // relaxSide keeps its value.
    switch (_battleItem->battle_type.get()) {
        case 2:
        case 4:
            relaxSide.set(kSideOwn);
            break;
        case 5:
            relaxSide.set(kSideNeutral);
            break;
        case 1:
        case 3:
            relaxSide.set(kSideEnemy);
            break;
        default:
            break;
    }
    _startCountdown = static_cast<float>(_battleItem->battle_time.get());
    cloakingMap.set(_battleItem->is_played_cloaking.get());
    playMusic.set(_battleItem->is_play_music.get() != 0);
    initRemainLoadFighters();
    loadMapObstacle();
    loadMap();
    loadTree();
    loadPVPData();
    loadOtherObjects();
    loadNPCByCHN();
    loadFort();
    RkUserData* user = RkUserData::peekRkUserData();
    if (user && user->getConfigData("battle_show_line") != 0) drawLine();
    randomAngle.set(RkUtility::random(0, 360));
}

void RkBattleWorld::initRemainLoadFighters() {
    remainFighters = _battleItem->fighters.getRows();
}

void RkBattleWorld::loadMapObstacle() {
    _obstacleData = engine::RefPtr<RkMapObstacleData>(RkMapObstacleData::create());
    // Without the map's obstacle file there is no obstacle data: nothing
    // can be stood on or shot across.
    if (!_obstacleData->loadMap(_battleItem)) _obstacleData.reset();
}

void RkBattleWorld::loadMap() {
    const int width = _battleItem->map_width.get();
    const int height = _battleItem->map_height.get();
    const int offX = _battleItem->off_x.get();
    const int offY = _battleItem->off_y.get();
    // Size and grid are set before the check for a view, so they are valid in a world that has
    // none.
    mapWidth.set(width);
    mapHeight.set(height);
    _grid.reset(static_cast<float>(width), static_cast<float>(height));
    if (!_mapView) {
        engine::log("battle world: no map view");
        return;
    }
    // The offsets cut off the map's left and lower margins: with a width of 2000 and off_x 100 the
    // scroll area is 1900 wide, and the image below starts at -100, so its first 100 units lie
    // outside.
    _mapView->setInnerContainerSize(
        engine::Size(static_cast<float>(width - offX), static_cast<float>(height - offY)));
    mapImage = engine::ui::ImageView::create();
    // This image has no picture of its own and only carries the tiles, so its size must be set by
    // hand and not follow its content.
    mapImage->setAdaptToContent(false);
    mapImage->setContentSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    mapImage->setAnchorPoint(engine::Vec2());
    mapImage->setPosition(engine::Vec2(static_cast<float>(-offX), static_cast<float>(-offY)));
    _mapView->addChild(mapImage, 0);
    for (RkBattleMapItem* tile : _battleItem->maps.getRows()) {
        const std::string name = tile->getMapName();
        if (name.empty()) continue;
        auto* image = engine::ui::ImageView::create("image/map/" + name + ".jpg");
        image->setTouchEnabled(true);
        image->addTouchEventListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
            onClickMap(sender, type);
        });
        // With a zero anchor the position names the lower left corner, so the tile's x and y count
        // from the map's corner.
        image->setAnchorPoint(engine::Vec2());
        image->setPosition(
            engine::Vec2(static_cast<float>(tile->x.get()), static_cast<float>(tile->y.get())));
        mapImage->addChild(image, 0);
    }
}

void RkBattleWorld::loadTree() {
    // The table lives only for this call; the images take over the names and positions they need.
    std::unique_ptr<RkBattleTreeData> table(RkBattleTreeData::create(_battleItem->getMapName()));
    if (!table || !_mapView) return;
    for (RkBattleTree* tree : table->getTrees().getRows()) {
        const std::string img = tree->img.getString();
        const engine::Vec2 at(static_cast<float>(tree->x.get()), static_cast<float>(tree->y.get()));
        // Each tree is drawn twice: an opaque image at z 0, and a half-transparent one high above
        // it. Whatever stands between the two stays visible through the upper image.
        auto* lower = engine::ui::ImageView::create(img);
        lower->setAnchorPoint(engine::Vec2());
        lower->setPosition(at);
        _mapView->addChild(lower, 0);
        auto* upper = engine::ui::ImageView::create(img);
        upper->setAnchorPoint(engine::Vec2());
        upper->setPosition(at);
        upper->setOpacity(kTreeOpacity);
        // Ties the lower image to the upper one, so that code walking trees, which holds just the
        // upper images, can reach both.
        upper->setUserObject(lower);
        _mapView->addChild(upper, kTreeZBase - tree->y.get());
        trees.push_back(upper);
    }
}

void RkBattleWorld::loadPVPData() {
    RkUserData* user = RkUserData::peekRkUserData();
    // Outside PvP, or while the world is paused, no stored layout is placed.
    if (paused.get() || !user || !user->isPVP.get()) return;
    RkPVPData* layout = user->pvp.getObject();
    if (!layout) return;
    for (RkPVPSuper* hero : layout->super.getRows()) {
        addBattleSoldier(RkBattleSoldier::create(hero),
                         RkUtility::getPos(hero->point.getString(), ","));
    }
    for (RkPVPSoldier* squad : layout->soldier.getRows()) {
        addBattleSoldier(RkBattleSoldier::create(squad),
                         RkUtility::getPos(squad->point.getString(), ","));
    }
    for (RkPVPOtherTemplate* element : layout->other.getRows()) create(element);
}

void RkBattleWorld::loadNPCByCHN() {
    for (RkBattleOpponent* row : _battleItem->own_side.getRows()) {
        // Only the first point is used, and front() on an empty list would be undefined, hence the
        // skip.
        if (row->getPoints().empty()) {
            engine::log("battle world: escort \"%s\" has no point", row->name.getCString());
            continue;
        }
        addBattleSoldier(RkBattleSoldier::createNPC(row), row->getPoints().front());
    }
}

void RkBattleWorld::drawLine() {
    if (!_mapView || !_obstacleData) return;
    static const engine::Color4B kColours[] = {
        {255, 255, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    engine::DrawNode* draw = engine::DrawNode::create();
    // The same shift as the map image has, so the outlines lie on the tiles they describe.
    draw->setPosition(engine::Vec2(static_cast<float>(-_battleItem->off_x.get()),
                                   static_cast<float>(-_battleItem->off_y.get())));
    // Colours count from 1 and the table from 0, so colour 4 reads index 3; a further colour needs
    // another table entry.
    for (int colour = 1; colour <= 4; ++colour) {
        for (RkMapObstacleGroup* group : _obstacleData->getGroups(colour)) {
            // The fill is fully transparent, which leaves just the outline over the map.
            draw->drawPolygon(group->getVertices(), engine::Color4B(0, 0, 0, 0), 1.f,
                              kColours[colour - 1]);
        }
    }
    _mapView->addChild(draw, 1);
}

void RkBattleWorld::AddMapImage(int kind, const engine::Vec2& point) {
    if (!_mapView || (kind != 1 && kind != 2)) return;
    auto* crater =
        engine::ui::ImageView::create(kind == 1 ? "image/otherObjects/crater_mines.png"
                                                : "image/otherObjects/crater_dropbomb.png");
    if (kind == 2) crater->setScale(0.5f);
    crater->setPosition(point);
    // Above the tiles at 0 and the debug lines at 1, but below the upper tree images.
    _mapView->addChild(crater, 2);
}

// Scrolls so that the point comes to the middle of the view, as far as the map's edges allow. With
// a map width of 2000, a view of 800 and x at 700, the offset is 700 - 400 = 300 out of 1200,
// which is 25 percent.
void RkBattleWorld::moveMap(const engine::Vec2& point) {
    if (!_mapView) return;
    const engine::Size view = _mapView->contentSize();
    // A map no larger than the view on an axis has nothing to scroll there.
    const auto percent = [](float offset, float range) {
        if (!(range > 0.f)) return 0.f;
        return std::min(100.f, std::max(0.f, offset * 100.f / range));
    };
    const float x = percent(point.x - view.width * 0.5f, mapWidth.get() - view.width);
    // Map points count upwards while the scroll percentage counts from the top, so y is flipped.
    // For height 1000 and view 600, y 700 gives 0 percent and y 300 gives 100.
    const float y =
        percent(mapHeight.get() - point.y - view.height * 0.5f, mapHeight.get() - view.height);
    _mapView->scrollToPercentBothDirection(engine::Vec2(x, y), 0.5f, true);
}

void RkBattleWorld::onPlayEffect(RkEffectsBase* effect) {
    // An effect is listed once, so playing it again while it runs changes nothing.
    if (!effect || RkWorldLists::contains(effects, effect)) return;
    effects.push_back(effect);
    if (_mapView && !effect->parent())
        _mapView->addChild(effect, static_cast<int>(effect->position().y) + 5000);
}

// The list entry goes first, because leaving the parent may delete the effect. An effect that is
// not listed is ignored, so ending one twice does no harm.
void RkBattleWorld::onPlayEffectEnd(RkEffectsBase* effect) {
    if (!RkWorldLists::removeFirst(effects, effect)) return;
    effect->removeFromParent(true);
}

void RkBattleWorld::removeEffectUI() {
    // onPlayEffectEnd erases from effects, which would invalidate a loop running over that list
    // itself.
    const std::vector<RkEffectsBase*> copy = effects;
    for (RkEffectsBase* effect : copy) {
        if (effect->finished) onPlayEffectEnd(effect);
    }
}
