#pragma once

#include <functional>
#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/framework/RkUILayout.h"

// A prompt with an icon of its kind (1 information, 2 warning, 3 error) and
// one close button, at z 2000 on the running scene. While it stands, the
// tutorial pointer is closed and every tutorial screen disabled.
class RkDialogByClose : public RkUILayout {
public:
    static RkDialogByClose* openDialog(const std::string& title, const std::string& content,
                                       int type);
    static RkDialogByClose* showPromptDialog(const std::string& title, const std::string& content,
                                             RkUILayout* opener, bool textsAreKeys, int type);
    static RkDialogByClose* getCurrPrompt();
    // The tutorial pointer overlay plugs in how it is closed.
    static void setInductionPointerCloser(std::function<void()> closer);

    static RkDialogByClose* create();
    RkDialogByClose();
    ~RkDialogByClose() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void onClickCloseEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    static std::string iconOf(int type);

    RkDataPropertyDefaultTemplate<RkStringStruct> title;
    RkDataPropertyDefaultTemplate<RkStringStruct> content;
    int type = 1;

private:
    engine::RefPtr<RkUILayout> _opener;
};
