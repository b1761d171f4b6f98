#pragma once

#include <map>

#include <rapidjson/document.h>

#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
class Timeline;
}  // namespace engine

// The league view's own-maps content: every PVP map of the map table as a
// card with the player's wins and losses there (300041). A card's
// "btnStart" opens the defensive-layout editor on its map.
class RkViewPVPEditorMapSelect : public RkUILayout {
public:
    static constexpr int kRecordType = 300041;

    // Makes this list the league view's own-maps content.
    static void registerWithLeague();

    static RkViewPVPEditorMapSelect* create();
    RkViewPVPEditorMapSelect();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickMapItemStartEvent(engine::Ref* event);
    virtual void netGetPVPBattleRecord();
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetGetPVPBattleRecordEvent(const rapidjson::Value& value);

    const std::map<int, int>& getWins() const { return _wins; }
    const std::map<int, int>& getLosses() const { return _losses; }

private:
    void loadMaps();
    void openPVPMapEditor();

    engine::Timeline* _timeline = nullptr;
    RkScreenReply _reply;
    std::map<int, int> _wins;
    std::map<int, int> _losses;
};
