#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
class Timeline;
}

// Kind of second prompt: 0 closes itself 2.0 s after opening, without
// buttons; 1 waits for "btnOK" or "btnClose" with the touch blocker shown.
enum RkSecInfoPromptType : int {
    RkSecInfoPromptTypeTimed = 0,
    RkSecInfoPromptTypeModal = 1,
};

// A second prompt over the screens ("LayerSecInfoPrompt.csb", UI name
// "Prompt"). The skill-study panel opens the modal kind; showPrompt opens
// the timed kind as the single prompt of the next scene.
class RkWidgetSecInfoPrompt : public RkUILayout {
public:
    // Its own tag: the waiting indicator holds 5001.
    static constexpr int kPromptTag = 5002;

    static RkWidgetSecInfoPrompt* create(RkSecInfoPromptType type);
    static void showPrompt(const std::string& text);
    RkWidgetSecInfoPrompt();
    ~RkWidgetSecInfoPrompt() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void setContent(const std::string& text);
    void open();
    void close();

    RkEventHandlerBase& getOKEventSource() { return _okEvents; }
    RkDataPropertyDefaultTemplate<RkSecInfoPromptType> promptType{RkSecInfoPromptTypeTimed};

private:
    void onClickOK(engine::Ref* sender, engine::ui::TouchEventType type);
    void onClickClose(engine::Ref* sender, engine::ui::TouchEventType type);
    void onOpenEnd();
    void onCloseEnd();
    void beginAnimation();
    void endAnimation();
    void releaseLock();

    RkEventHandlerBase _okEvents;
    engine::Timeline* _timeline = nullptr;
    bool _locked = false;
    bool _closing = false;
};
