#pragma once

#include <functional>

#include "Classes/battle/screen/RkMemberMarkers.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Node.h"

class RkBattleItem;
class RkBattlePlayer;

namespace engine {
namespace ui {
class ImageView;
}
}  // namespace engine

// One member's marker on the mini map: a unit icon by side, or a capture
// flag drawn above the units.
class RkBattleWidgetMinMapPlayer : public engine::Node {
public:
    enum Kind { kUnit = 0, kFlag = 1 };

    static RkBattleWidgetMinMapPlayer* create(RkBattlePlayer* member, int kind, float xScale,
                                              float yScale, float xOffset);
    void load();
    // Places the marker for a point of the battlefield.
    void setPoint(const engine::Vec2& point);

    RkBattlePlayer* getMember() const { return _member; }
    int getKind() const { return _kind; }
    engine::ui::ImageView* getIcon() const { return _icon; }

private:
    RkBattlePlayer* _member = nullptr;
    int _kind = kUnit;
    float _xScale = 0.f;
    float _yScale = 0.f;
    float _xOffset = 0.f;
    engine::ui::ImageView* _icon = nullptr;
};

// The mini map: a small picture of the battlefield that slides in from the
// left, a marker per unit and capture flag, and a frame round the part of
// the battlefield in view. A tap on the picture scrolls the map there.
class RkBattleWidgetMinMap : public RkUILayout {
public:
    static constexpr float kBaseY = 200.f;
    static constexpr float kSlideSeconds = 0.5f;

    static RkBattleWidgetMinMap* create();
    RkBattleWidgetMinMap();
    ~RkBattleWidgetMinMap() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    // The live mini map, or null.
    static RkBattleWidgetMinMap* getMinMap();

    void setBattleItem(RkBattleItem* level) { _level = level; }
    // Where a tap on the picture scrolls the battle map (a battlefield
    // point); the HUD hands it to its world.
    void setMapMover(std::function<void(const engine::Vec2&)> mover) {
        _mapMover = std::move(mover);
    }

    void loadMap();
    void loadSoldier(RkBattlePlayer* member);
    void loadFlag(RkBattlePlayer* member);
    void setMarkerPoint(RkBattlePlayer* member, const engine::Vec2& point);
    void removeMarker(RkBattlePlayer* member);
    RkBattleWidgetMinMapPlayer* getMarker(RkBattlePlayer* member) const;
    // The view's offset as a share of the battlefield's size.
    void moveMinMap(const engine::Vec2& share);

    void open();
    void close();
    void moveEnd();
    bool isClosed() const { return _closed; }
    float getXScale() const { return _xScale; }
    float getYScale() const { return _yScale; }
    const engine::Size& getMapSize() const { return _mapSize; }

private:
    void onClickButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void onClickMap(engine::Ref* sender, engine::ui::TouchEventType type);
    void addMarker(RkBattlePlayer* member, int kind);

    RkBattleItem* _level = nullptr;
    engine::Node* _roles = nullptr;
    engine::ui::ImageView* _map = nullptr;
    engine::ui::ImageView* _see = nullptr;
    bool _closed = true;
    bool _canToggle = true;
    float _xScale = 0.f;
    float _yScale = 0.f;
    engine::Size _mapSize;
    std::function<void(const engine::Vec2&)> _mapMover;
    RkMemberMarkers _markers;
};
