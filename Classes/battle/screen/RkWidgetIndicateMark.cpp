/*
 * Guides the player with one arrow turned toward the current objective and further arrows on the
 * panel's edge for enemies out of view. Three timers started on loading do the work: one picks the
 * objective's map point, one turns the mark toward it, and one places the enemy arrows. Map points
 * go through toPanel before they are compared with anything on the panel, which keeps the arrows
 * right while the map scrolls.
 */
#include "Classes/battle/screen/RkWidgetIndicateMark.h"

#include <algorithm>
#include <cmath>

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/tutorial/RkTutorialOverlays.h"
#include "engine/Actions.h"
#include "engine/Scheduler.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"

namespace {
RkWidgetIndicateMark* sCurrMark = nullptr;

constexpr float kUpdateSeconds = 0.1f;
// The objective is looked for only once the battle has begun.
constexpr float kObjectiveDelay = 2.f;
// At 0.1 s a call this count lasts for over three years, so the search runs as long as the mark
// does.
constexpr unsigned kObjectiveRepeat = 999999999;
constexpr float kTurnSeconds = 0.8f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kArrowSide = 24.f;
}  // namespace

RkWidgetIndicateMark* RkWidgetIndicateMark::create() {
    return engine::createWithInit<RkWidgetIndicateMark>();
}

RkWidgetIndicateMark::RkWidgetIndicateMark() {
    setJsonName("LayerIndicateMark.csb");
    sCurrMark = this;
}

RkWidgetIndicateMark::~RkWidgetIndicateMark() {
    unscheduleAllCallbacks();
    // A newer mark may have registered itself before this one is destroyed; the check keeps its
    // registration.
    if (sCurrMark == this) sCurrMark = nullptr;
}

RkWidgetIndicateMark* RkWidgetIndicateMark::getCurrMark() {
    return sCurrMark;
}

void RkWidgetIndicateMark::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    _panel = findWidget<engine::ui::Widget>("Panel_1");
    _mark = findWidget<engine::ui::ImageView>("imgMark");
    if (_mark) {
        _mark->setVisible(false);
        _mark->setOpacity(125);
    }
    schedule(&RkWidgetIndicateMark::updateDestPlayer, kUpdateSeconds, kObjectiveRepeat,
             kObjectiveDelay);
    schedule(&RkWidgetIndicateMark::updateMark, kUpdateSeconds);
    schedule(&RkWidgetIndicateMark::updateEnemyMark, kUpdateSeconds);
}

// Gives the direction in degrees, with 0 toward positive y and 90 toward positive x, or nothing
// when both points coincide. With dy 0 the division gives an infinity, which atan turns into 90 or
// -90.
std::optional<float> RkWidgetIndicateMark::getRotate(const engine::Vec2& from,
                                                     const engine::Vec2& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx == 0.f && dy == 0.f) return std::nullopt;
    float angle = std::atan(dx / dy) * kDegreesPerRadian;
    // atan cannot tell opposite directions apart, so those with negative dy are moved to the lower
    // half: an offset of (1, -1) gives 180 - 45 = 135, and (-1, -1) gives 45 + 180 = 225.
    if (dy < 0.f) angle = dx < 0.f ? std::fabs(angle) + 180.f : 180.f - std::fabs(angle);
    return angle;
}

engine::Vec2 RkWidgetIndicateMark::toPanel(const engine::Vec2& mapPoint) const {
    engine::Vec2 point = mapPoint;
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    // Adds the scroll offset of the map: point (1000, 300) with the container at (-400, 0) becomes
    // (600, 300) before the conversion to panel space.
    if (world && world->getMapView()) point = point + world->getMapView()->innerContainerPosition();
    return _panel ? _panel->convertToNodeSpace(point) : point;
}

void RkWidgetIndicateMark::updateDestPlayer(float /*dt*/) {
    // Reset on each call, so the mark disappears once no condition qualifies. Otherwise the first
    // row in table order that is not yet unlocked and asks for a mark wins.
    _objective = engine::Vec2(-100.f, -100.f);
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    RkBattleItem* level = world ? world->getBattleItem() : nullptr;
    RkBattleResultCondition* rules = level ? level->getResultCondition() : nullptr;
    if (!rules) return;
    for (RkBattleResultConditionItem* item : rules->victory.getRows()) {
        if (item->getUnlockState() || item->is_show_mark.get() != 1) continue;
        _objective = item->markPoint.get();
        return;
    }
}

void RkWidgetIndicateMark::updateMark(float /*dt*/) {
    if (!_mark) return;
    // Both coordinates must be 0 or less to mean no objective, as with (-100, -100); a point at
    // (0, 300) is still shown.
    if ((_objective.x <= 0.f && _objective.y <= 0.f) || !_showObjective ||
        RkTutorialOverlays::isStoryDialogOpen() || RkTutorialOverlays::isInductionPointerOpen()) {
        _mark->setVisible(false);
        return;
    }
    _mark->setVisible(true);
    const std::optional<float> angle = getRotate(_mark->position(), toPanel(_objective));
    // Each tick replaces the turn of the tick before, which at 0.8 s would still be running after
    // 0.1 s.
    _mark->stopAllActions();
    if (!angle) return;
    _mark->runAction(
        engine::EaseAction::exponentialOut(engine::RotateAction::to(kTurnSeconds, *angle - 180.f)));
}

void RkWidgetIndicateMark::updateEnemyMark(float /*dt*/) {
    if (!_panel) return;
    const engine::Size& size = _panel->contentSize();
    _enemyArrows.forEach([&](RkBattlePlayer* member, engine::Node* arrow) {
        const engine::Vec2 point = toPanel(member->getPosition());
        const bool inView =
            point.x >= 0.f && point.x <= size.width && point.y >= 0.f && point.y <= size.height;
        RkBattleSoldier* squad = member->getBattleSoldier();
        // A cloaking squad gets no arrow, so its position is not given away.
        if (inView || (squad && squad->isCloaking())) {
            arrow->setVisible(false);
            return;
        }
        // The nearest point of the panel: in one of 800 by 480, an enemy at (900, 200) puts the
        // arrow at (800, 200). The direction is then 90 and the rotation 90 - 180 = -90.
        const engine::Vec2 edge(std::clamp(point.x, 0.f, size.width),
                                std::clamp(point.y, 0.f, size.height));
        arrow->setVisible(true);
        arrow->setPosition(edge);
        if (const std::optional<float> angle = getRotate(edge, point))
            arrow->setRotation(*angle - 180.f);
    });
}

void RkWidgetIndicateMark::addEnemyMark(RkBattlePlayer* member) {
    if (!member || !_panel || _enemyArrows.has(member)) return;
    engine::ui::ImageView* arrow = engine::ui::ImageView::create("image/icon/icon_arrows.png");
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    // Parked far to the left until the next updateEnemyMark tick places or hides it.
    arrow->setPosition(-1000.f, 0.f);
    RkUtility::setImageSize(arrow, kArrowSide, kArrowSide);
    _panel->addChild(arrow);
    _enemyArrows.add(member, arrow);
}

void RkWidgetIndicateMark::removeEnemyMark(RkBattlePlayer* member) {
    _enemyArrows.remove(member);
}

engine::ui::ImageView* RkWidgetIndicateMark::getEnemyMark(RkBattlePlayer* member) const {
    // The cast relies on addEnemyMark storing an ImageView for the member.
    return static_cast<engine::ui::ImageView*>(_enemyArrows.get(member));
}
