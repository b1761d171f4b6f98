#pragma once

#include <string>
#include <vector>

#include "Classes/framework/RkUILayout.h"

class RkWidgetBubbleMessage;

// The stack of notices of a scene: at most three at once at the layout's
// placeholders "Node_1".."Node_3", the newest always at "Node_3". Each new
// notice plays "bubble" and gives every shown notice a fresh 3.0 s, after
// which it fades out in 1.0 s and leaves.
class RkWorldBubbleMessage : public RkUILayout {
public:
    // Creates and loads the list.
    static RkWorldBubbleMessage* createWorldBubbleMessage();
    RkWorldBubbleMessage();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    void showMessage(int kind, const std::string& text, bool isKey);
    void reloadMessages();
    void msgItemCallback(engine::Node* node);
    void removeMessageItem(RkWidgetBubbleMessage* item);
    static std::string getMsgIcon(int kind);

    // Oldest first.
    const std::vector<RkWidgetBubbleMessage*>& getMessages() const { return _messages; }
    std::vector<std::string> getMessageTexts() const;

    float displaySeconds = 3.0f;

private:
    std::vector<RkWidgetBubbleMessage*> _messages;
};
