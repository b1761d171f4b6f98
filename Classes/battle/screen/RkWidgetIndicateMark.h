#pragma once

#include <optional>

#include "Classes/battle/screen/RkMemberMarkers.h"
#include "Classes/framework/RkUILayout.h"

class RkBattlePlayer;

namespace engine {
namespace ui {
class ImageView;
}
}  // namespace engine

// The arrows over the battle map: one that turns toward the level's current
// objective, and one per enemy member that clings to the edge of the view
// and points at the enemy while it is out of view and not cloaked.
class RkWidgetIndicateMark : public RkUILayout {
public:
    static RkWidgetIndicateMark* create();
    RkWidgetIndicateMark();
    ~RkWidgetIndicateMark() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    // The live marker layer, or null.
    static RkWidgetIndicateMark* getCurrMark();

    void addEnemyMark(RkBattlePlayer* member);
    void removeEnemyMark(RkBattlePlayer* member);
    engine::ui::ImageView* getEnemyMark(RkBattlePlayer* member) const;

    // Degrees from `from` toward `to`, 0 straight up and clockwise positive,
    // in [-90, 270); none when the points coincide, so an arrow keeps the
    // angle it has.
    static std::optional<float> getRotate(const engine::Vec2& from, const engine::Vec2& to);

    void updateDestPlayer(float dt);
    void updateMark(float dt);
    void updateEnemyMark(float dt);

    void setShowObjective(bool show) { _showObjective = show; }
    const engine::Vec2& getObjective() const { return _objective; }
    engine::ui::ImageView* getObjectiveArrow() const { return _mark; }

private:
    // The map point as a point of the arrow panel.
    engine::Vec2 toPanel(const engine::Vec2& mapPoint) const;

    engine::ui::Widget* _panel = nullptr;
    engine::ui::ImageView* _mark = nullptr;
    engine::Vec2 _objective{-100.f, -100.f};
    bool _showObjective = true;
    RkMemberMarkers _enemyArrows;
};
