#pragma once

#include <string>

#include "Classes/framework/RkUILayout.h"

// The wave announcement: a red text in the middle of the window that fades
// in, stays and fades out, then removes itself.
class RkWidgetBattleText : public RkUILayout {
public:
    static RkWidgetBattleText* create();
    RkWidgetBattleText();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    // A loaded announcement of the text, centred in the window, for the
    // caller to add; null when unique is set and the text is the last one
    // announced. The text becomes the last one either way.
    static RkWidgetBattleText* show(const std::string& text, bool unique);
    static const std::string& getLastText();
    // A new battle starts with no announcement behind it.
    static void resetLastText();

    const std::string& getText() const { return _text; }

private:
    std::string _text;
};
