#pragma once

#include <rapidjson/document.h>

#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

class RkBattleWorld;
class RkPVPBattleItem;

namespace engine {
class Timeline;
}  // namespace engine

// The defensive-layout editor's screen on the PVP map the player state
// names (pvpMapName). It runs its own battle world in editor mode on that
// map ("svMap" as the map view), stepped every 0.001 s (at most once a
// frame) unless a story dialog is open. When it opens it asks for the
// player's saved layout of that map (230002); "btnBack" asks, through
// RkDialogPVPEditorConfirm, whether to save or to leave without saving.
//
// It does not place units, forts, flags or mines yet: its own flag list
// stays empty, so a save is refused with "BATTLE_FLAGS_MSG" on every map
// that asks for flags.
class RkMainPVPEditorUI : public RkUILayout {
public:
    static constexpr int kSaveType = 230001;
    static constexpr int kGetType = 230002;

    static RkMainPVPEditorUI* create();
    RkMainPVPEditorUI();
    ~RkMainPVPEditorUI() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickBackEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onSaveEvent(engine::Ref* event);
    virtual void onBackEvent(engine::Ref* event);
    virtual void onUpdateAI(float dt);
    virtual void netGetData();
    virtual void onNetCallEvent(engine::Ref* event);

    // The map row the editor works on; null when pvpMapName names none.
    RkPVPBattleItem* getMap() const { return _map; }
    RkBattleWorld* getWorld() const { return _world.get(); }
    int placedFlagCount() const { return _placedFlags; }

private:
    engine::Timeline* _timeline = nullptr;
    void loadWorld();

    RkScreenReply _reply;
    engine::RefPtr<RkBattleWorld> _world;
    RkPVPBattleItem* _map = nullptr;
    int _placedFlags = 0;
};
