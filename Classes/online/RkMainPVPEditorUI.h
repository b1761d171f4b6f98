#pragma once

#include <rapidjson/document.h>

#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"

class RkPVPBattleItem;

namespace engine {
class Timeline;
}  // namespace engine

// The defensive-layout editor's screen on the PVP map the player state
// names (pvpMapName). When it opens it asks for the player's saved layout
// of that map (230002); "btnBack" asks, through RkDialogPVPEditorConfirm,
// whether to save or to leave without saving.
//
// Placing units, forts, flags and mines needs the battle world's editor
// mode, which this screen does not run yet: it places nothing, so its own
// flag list stays empty and a save is refused with "BATTLE_FLAGS_MSG"
// on every map that asks for flags.
class RkMainPVPEditorUI : public RkUILayout {
public:
    static constexpr int kSaveType = 230001;
    static constexpr int kGetType = 230002;

    static RkMainPVPEditorUI* create();
    RkMainPVPEditorUI();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickBackEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onSaveEvent(engine::Ref* event);
    virtual void onBackEvent(engine::Ref* event);
    virtual void netGetData();
    virtual void onNetCallEvent(engine::Ref* event);

    // The map row the editor works on; null when pvpMapName names none.
    RkPVPBattleItem* getMap() const { return _map; }
    int placedFlagCount() const { return _placedFlags; }

private:
    engine::Timeline* _timeline = nullptr;
    RkScreenReply _reply;
    RkPVPBattleItem* _map = nullptr;
    int _placedFlags = 0;
};
