#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkUILayout.h"

class RkWidgetChatMsgItem;
namespace engine {
class Timeline;
namespace ui {
class ListView;
}
}  // namespace engine

// The chat overlay: the newest chat texts the app's Java part passes on,
// at most rowLimit rows in "lstMsg", one pending text taken every 0.5 s.
// "panButton" slides it open or shut ("open", "close"); "panClick" opens
// the app's chat screen. Nothing in the game creates it, so chat texts
// normally end in the log line "currViewChatMsg is NULL".
class RkViewChatMsg : public RkUILayout {
public:
    static RkViewChatMsg* create();
    // Chat notifications of the Java bridge go to setMessage.
    static void registerWithJavaBridge();
    // The live overlay takes the text; with none it is dropped (logged).
    static void setMessage(const std::string& text);
    static RkViewChatMsg* getCurrViewChatMsg();

    RkViewChatMsg();
    ~RkViewChatMsg() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickShowEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onOpenChatNavEnd();
    virtual void onCloseChatNavEnd();
    virtual void openChatNav();
    virtual void closeChatNav();
    virtual void addMsg(const std::string& text);
    virtual void addMsg(RkWidgetChatMsgItem* row);
    virtual void removeMsg(RkWidgetChatMsgItem* row);
    virtual void removeOutMsg(int keep);
    virtual void bindEvent();
    virtual void initNodes();

    const std::deque<std::string>& pendingTexts() const { return _pending; }
    const std::vector<RkWidgetChatMsgItem*>& shownRows() const { return _rows; }

    RkDataPropertyDefaultTemplate<engine::ui::ListView*> msgList{nullptr};
    RkDataPropertyDefaultTemplate<bool> shown{false};
    int rowLimit = 5;

private:
    void onUpdateData(float dt);
    void listViewToBottom(float dt);

    // Oldest first: a burst of texts shows in the order it came.
    std::deque<std::string> _pending;
    // Each row is also an item of "lstMsg", which keeps it alive.
    std::vector<RkWidgetChatMsgItem*> _rows;
    // Run by the layout's root, which keeps it.
    engine::Timeline* _timeline = nullptr;
};
