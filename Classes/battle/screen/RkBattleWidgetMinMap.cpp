/*
 * Draws the battlefield in small and keeps a marker on it for each registered member. Loading the
 * layout loads the level's picture and derives the two scales from it; markers, view frame and
 * taps all convert through these scales, so the level has to be set before the layout loads and
 * markers added after it. The picture, its frame and the markers slide together as one panel, and
 * a tap on the picture goes back through the scales to a battlefield point for the map mover.
 */
#include "Classes/battle/screen/RkBattleWidgetMinMap.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/RkBattleTypes.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkDataLookup.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"

namespace {
// Set once a mini map has loaded its layout, not when it is constructed, so getMinMap() never
// hands out one without its widgets looked up.
RkBattleWidgetMinMap* sMinMap = nullptr;
}  // namespace

RkBattleWidgetMinMapPlayer* RkBattleWidgetMinMapPlayer::create(RkBattlePlayer* member, int kind,
                                                               float xScale, float yScale,
                                                               float xOffset) {
    auto* marker = engine::createWithInit<RkBattleWidgetMinMapPlayer>();
    if (!marker) return nullptr;
    marker->_member = member;
    marker->_kind = kind;
    marker->_xScale = xScale;
    marker->_yScale = yScale;
    marker->_xOffset = xOffset;
    return marker;
}

void RkBattleWidgetMinMapPlayer::load() {
    // Needs a member, and a second call changes nothing: the icon is created once.
    if (!_member || _icon) return;
    if (_kind == kFlag) {
        _icon = engine::ui::ImageView::create("image/icon/icon_red_flag.png");
        addChild(_icon, 10);
    } else {
        _icon = engine::ui::ImageView::create(_member->side == kSideOwn
                                                  ? "image/icon/icon_role_chn.png"
                                                  : "image/icon/icon_role_usa.png");
        addChild(_icon, 0);
    }
    setPoint(_member->getPosition());
}

void RkBattleWidgetMinMapPlayer::setPoint(const engine::Vec2& point) {
    // The marker layer has its origin at the picture's right edge, hence the offset by the
    // picture's width. With a picture 400 wide for a map 2000 wide the scale is 0.2, and x 1000
    // lands at 200 - 400 = -200, the middle. The height needs no offset.
    setPosition(point.x * _xScale - _xOffset, point.y * _yScale);
}

RkBattleWidgetMinMap* RkBattleWidgetMinMap::create() {
    return engine::createWithInit<RkBattleWidgetMinMap>();
}

RkBattleWidgetMinMap::RkBattleWidgetMinMap() {
    setJsonName("LayerWidgetMinMap.csb");
}

RkBattleWidgetMinMap::~RkBattleWidgetMinMap() {
    // A newer mini map may hold the slot already; it must not be cleared then.
    if (sMinMap == this) sMinMap = nullptr;
}

RkBattleWidgetMinMap* RkBattleWidgetMinMap::getMinMap() {
    return sMinMap;
}

void RkBattleWidgetMinMap::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    bindButton("Button_1", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickButton(sender, type);
    });
    _map = dynamic_cast<engine::ui::ImageView*>(
        bindWidget("img_map", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
            onClickMap(sender, type);
        }));
    _roles = findInChildByName("node_role");
    _see = findWidget<engine::ui::ImageView>("img_see");
    // Has to come before the view frame is sized below, which uses the vertical scale worked out
    // here.
    loadMap();
    setPosition(0.f, kBaseY);
    sMinMap = this;
    if (_see) {
        const engine::Size& win = engine::Director::getInstance().winSize();
        _see->setAdaptToContent(false);
        // Both axes take the vertical scale: the mini pictures keep the
        // battlefield's proportions.
        _see->setContentSize(engine::Size(_yScale * win.width, _yScale * win.height));
    }
}

void RkBattleWidgetMinMap::loadMap() {
    if (!_map || !_level) return;
    const std::string name = _level->min.getString();
    // The level rows may come from the server's synced copy, so the name
    // must not lead out of the mini-map pictures.
    if (!RkDataLookup::isBareFileName(name)) {
        engine::log("mini map: refused picture name \"%s\"", name.c_str());
        return;
    }
    _map->loadTexture("image/min_map/" + name + ".jpg");
    _mapSize = _map->pictureSize();
    _map->setAdaptToContent(false);
    _map->setContentSize(_mapSize);
    const int width = _level->map_width.get();
    const int height = _level->map_height.get();
    // A level without a width or height gets scale 0 instead of a division by zero; onClickMap()
    // checks for that before it divides.
    _xScale = width > 0 ? _mapSize.width / width : 0.f;
    _yScale = height > 0 ? _mapSize.height / height : 0.f;
}

void RkBattleWidgetMinMap::onClickButton(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // Taps during a slide still play the sound but are dropped; moveEnd() lifts the lock when the
    // slide is over. Without it, two slides could run against each other.
    if (!_canToggle) return;
    _canToggle = false;
    if (_closed) {
        open();
    } else {
        close();
    }
    // Flips as the slide starts, so isClosed() tells where the panel is heading, not whether it
    // has arrived.
    _closed = !_closed;
}

void RkBattleWidgetMinMap::open() {
    // Slides right by exactly the picture's width, which brings a picture lying left of the
    // panel's origin fully into view; close() returns to x 0.
    runAction(engine::SequenceAction::create(
        {engine::MoveAction::to(kSlideSeconds, engine::Vec2(_mapSize.width, kBaseY)),
         engine::CallbackAction::create([this]() { moveEnd(); })}));
}

void RkBattleWidgetMinMap::close() {
    runAction(engine::SequenceAction::create(
        {engine::MoveAction::to(kSlideSeconds, engine::Vec2(0.f, kBaseY)),
         engine::CallbackAction::create([this]() { moveEnd(); })}));
}

void RkBattleWidgetMinMap::moveEnd() {
    _canToggle = true;
}

void RkBattleWidgetMinMap::onClickMap(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended || !_mapMover) return;
    if (_xScale <= 0.f || _yScale <= 0.f) return;
    auto* widget = static_cast<engine::ui::Widget*>(sender);
    const engine::Vec2& at = widget->touchEndPosition();
    // The reverse of the marker scaling, with the panel's base height taken off first. At scales
    // of 0.2 a tap at (100, 300) gives (100 / 0.2, (300 - 200) / 0.2) = (500, 500).
    _mapMover(engine::Vec2(at.x / _xScale, (at.y - kBaseY) / _yScale));
}

void RkBattleWidgetMinMap::moveMinMap(const engine::Vec2& share) {
    if (!_see) return;
    // Same right-edge origin as the markers: with a picture 400 wide, share 0 puts the frame at
    // -400 and share 0.5 at -200.
    _see->setPosition(_mapSize.width * share.x - _mapSize.width, _mapSize.height * share.y);
}

void RkBattleWidgetMinMap::loadSoldier(RkBattlePlayer* member) {
    addMarker(member, RkBattleWidgetMinMapPlayer::kUnit);
}

void RkBattleWidgetMinMap::loadFlag(RkBattlePlayer* member) {
    addMarker(member, RkBattleWidgetMinMapPlayer::kFlag);
}

void RkBattleWidgetMinMap::addMarker(RkBattlePlayer* member, int kind) {
    // One marker per member, whatever its kind: a flag asked for after a unit marker of the same
    // member is ignored.
    if (!member || !_roles || _markers.has(member)) return;
    // The marker copies the scales and the width, so a later loadMap() does not move markers that
    // already exist.
    RkBattleWidgetMinMapPlayer* marker =
        RkBattleWidgetMinMapPlayer::create(member, kind, _xScale, _yScale, _mapSize.width);
    if (!marker) return;
    marker->load();
    _roles->addChild(marker);
    _markers.add(member, marker);
}

void RkBattleWidgetMinMap::setMarkerPoint(RkBattlePlayer* member, const engine::Vec2& point) {
    if (RkBattleWidgetMinMapPlayer* marker = getMarker(member)) marker->setPoint(point);
}

void RkBattleWidgetMinMap::removeMarker(RkBattlePlayer* member) {
    _markers.remove(member);
}

RkBattleWidgetMinMapPlayer* RkBattleWidgetMinMap::getMarker(RkBattlePlayer* member) const {
    // The cast holds because addMarker() is the one place that fills _markers, and it stores this
    // type.
    return static_cast<RkBattleWidgetMinMapPlayer*>(_markers.get(member));
}
