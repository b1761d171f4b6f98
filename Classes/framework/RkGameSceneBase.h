#pragma once

#include <string>

#include "engine/Scene.h"

class RkWorldBubbleMessage;

// The base of every game scene and the process-wide scene state.
//
// changeScene(scene) is the only way scenes change after the first: it
// records scene as the next scene, runs its loadScene() (so its screens
// exist, and can take replies and tutorial checks, during the fade), has
// the director replace the running scene with a 0.8 s fade and attaches the
// back/menu key listener to the incoming scene.
//
// Dialogs, overlays, requests and tutorial checks use getNextScene(), so
// what a screen opens during a fade lands on the incoming scene; notices
// and the exit dialog use getRuningScene(), which stays the outgoing scene
// until the fade ends.
class RkGameSceneBase : public engine::Scene {
public:
    RkGameSceneBase();
    ~RkGameSceneBase() override;

    // Builds the scene's content. The base schedules the 1.0 s upkeep;
    // overrides call it first (the start-up scene does not).
    virtual void loadScene();

    void updateTime(float seconds);

    static void changeScene(RkGameSceneBase* scene);
    static RkGameSceneBase* getRuningScene();
    static RkGameSceneBase* getNextScene();

    static int getSceneId();
    static void setSceneId(int id);
    static bool getCanLoadXML();
    static void setCanLoadXML(bool loaded);

    static constexpr int kNoticeListTag = 6000;

    // A notice on this scene's notice list (tag 6000, z 2000, at (0, 150)),
    // made on first use. isKey: text is a text-table key, else ready text.
    void showBubbleMsg(int kind, const std::string& text, bool isKey);
    // The notice list, null before the scene's first notice.
    RkWorldBubbleMessage* getNoticeList() const;

    // now: the tutorial check at once; else once in the next frame, a
    // pending check of this scene replaced.
    void checkIndcutions(bool now);
    void checkInductionsTimer(float seconds);
    void unCheckInductions();

    virtual void Pause();
    virtual void Resume();

    // Back to the state of a fresh process (tests).
    static void resetSceneState();

private:
    static RkGameSceneBase* s_nextScene;
    static int s_sceneId;
    static bool s_canLoadXML;
};
