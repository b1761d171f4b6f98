#pragma once

#include <vector>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

class RkSpritePlayer;

namespace engine {
class Action;
}

// A soldier walking a closed path over a base map, point after point, and
// cheering when a building levels up. It walks on after the cheer.
class RkMainUIRoleMove : public RkUILayout {
public:
    static constexpr int kWalk = 6;
    static constexpr int kVictory = 33;
    // Seconds per 10 map units of a leg.
    static constexpr float kSecondsPerTen = 0.3f;

    static RkMainUIRoleMove* create();
    RkMainUIRoleMove();
    ~RkMainUIRoleMove() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    // A copy of the shared path; an empty one leaves the walker standing.
    void setPath(const std::vector<engine::Vec2>& path) { _path = path; }
    const std::vector<engine::Vec2>& getPath() const { return _path; }
    // The index of the point walked to; one beyond the path wraps round.
    void setTargetIndex(int index);
    int getTargetIndex() const { return _targetIndex; }

    // Heads for the target point with the walk animation.
    void move();
    // The sprite started a queued animation, or a leg ended: walks the next
    // leg, or starts walking again when the sprite is not moving.
    void playAnimationEndEvent(engine::Ref* event);
    void moveEnd();
    // Stops where it stands and cheers; the walk follows the cheer.
    void victory();
    void resume() {}

    RkSpritePlayer* getSpritePlayer() const { return _sprite; }
    engine::Action* getMoveAction() const { return _moveAction.get(); }

    RkDataPropertyDefaultTemplate<engine::Vec2> startPoint;
    RkDataPropertyDefaultTemplate<int> direction{2};

private:
    void stopMove();

    engine::RefPtr<engine::Action> _moveAction;
    RkSpritePlayer* _sprite = nullptr;
    std::vector<engine::Vec2> _path;
    int _camp = 10;
    int _weaponKind = 1;
    int _targetIndex = 0;
};
