#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

namespace engine {
class Timeline;
}
class RkScenarioItem;

enum class RkDialogByScenarioOpenState { NotOpen = 0, Open = 1 };

// The story dialog ("LayerScenario.csb"): a full-screen panel with a
// background, up to three portraits and two texts, in which the first "%s"
// of each text becomes the player's nickname. A tap after the opening
// finishes the scene (reported with 150003 unless it can repeat) and either
// shows the next possible scene in the same dialog or closes it. There is
// one current dialog; while it is open the battle and the layout editor
// stand still.
class RkDialogByScenario : public RkUILayout {
public:
    static constexpr int kZOrder = 2000;
    static constexpr int kTag = 3000;

    static RkDialogByScenario* create();
    RkDialogByScenario();
    ~RkDialogByScenario() override;

    // The current dialog showing scene: the current one is given the scene
    // (and shown again when it is another), else a new one is made and added
    // to the next scene. Null (logged) without a scene to add it to.
    static RkDialogByScenario* getDialogByScenario(RkScenarioItem* scene);
    static RkDialogByScenario* getCurrDialog();
    // Takes the current dialog off its scene and clears the record.
    static void closeDialogByScenario();
    // Opens type 1 scenes in this dialog and tells the battle and the editor
    // whether one is open.
    static void registerWithTutorial();

    // text with its first "%s" replaced by nickname; nothing else in text
    // is read as a format.
    static std::string insertNickname(const std::string& text, const std::string& nickname);

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void netCompletedInduction(int id);
    virtual void bindEvent();

    void showScenario();
    void open();
    void onOpenEnd();
    void initScenarioInfo();
    void completedScenario();

    RkScenarioItem* getScenario() const { return scene.get(); }
    void setScenario(RkScenarioItem* item);

    RkDataPropertyDefaultTemplate<RkScenarioItem*> scene{nullptr};
    RkDataPropertyDefaultTemplate<RkDialogByScenarioOpenState> openState{
        RkDialogByScenarioOpenState::NotOpen};
    RkDataPropertyDefaultTemplate<bool> animating{false};
    // Raised with no event object when the last scene is finished, just
    // before the dialog closes.
    RkEventHandlerBase closeEvent;

private:
    engine::RefPtr<engine::Timeline> _timeline;
    // The scene on show has been finished. After a notice scene follows it
    // the dialog keeps its content, and the next tap must not finish (and
    // report) that scene again.
    bool _sceneFinished = false;
};
