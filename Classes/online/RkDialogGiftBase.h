#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/online/RkGiftTabSlider.h"

class RkEvent;
class RkEventHandlerBase;
class RkUserGiftBase;

// What the two gift dialogs share: tab buttons with their analytics ids
// and contents made on first use in one panel (slid by RkGiftTabSlider),
// new-information marks that follow the player record's gift events, gift
// lists reloaded on the next frame after one of their gifts is taken, and
// "btnClose".
class RkDialogGiftBase : public RkDialogBase {
public:
    // Makes the home screen's activity and gift buttons open the activity
    // and privilege gift dialogs.
    static void registerWithHome();
    ~RkDialogGiftBase() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickCloseEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onGiftStateChangeEvent(engine::Ref* event);
    virtual void onGiftTakenEvent(engine::Ref* event);

    void showTab(int index);
    int getTabIndex() const { return _slider.index(); }
    // The tab's content; null until the tab was first shown.
    RkUILayout* getTabContent(int index) const;

protected:
    struct Tab {
        const char* button;
        const char* analytics;
        // The content's node name.
        const char* name;
        // The key of the next-frame reload after a take; null for no list.
        const char* reloadKey;
        std::function<RkUILayout*()> make;
        // Shows the content's data again (also each time the tab is shown).
        std::function<void(RkUILayout*)> refresh;
    };
    struct Mark {
        const char* node;
        std::function<bool()> shown;
        RkEventHandlerBase* source;
    };

    // Called by the dialog's constructor.
    void setTabs(const char* panel, std::vector<Tab> tabs, std::vector<Mark> marks);
    // A tab whose content is a gift list of these gifts.
    static Tab giftListTab(const char* button, const char* analytics, const char* name,
                           const char* reloadKey,
                           std::function<std::vector<RkUserGiftBase*>()> gifts);

    template <class T>
    static std::vector<RkUserGiftBase*> giftsOf(const RkVectorDataTemplate<T>& list) {
        return std::vector<RkUserGiftBase*>(list.getRows().begin(), list.getRows().end());
    }

private:
    void refreshMarks();
    void dropSubscriptions();

    std::string _panelName;
    std::vector<Tab> _tabs;
    std::vector<Mark> _marks;
    std::vector<RkUILayout*> _contents;
    std::vector<std::pair<RkEventHandlerBase*, RkEvent*>> _subscriptions;
    engine::Node* _panel = nullptr;
    RkGiftTabSlider _slider;
};
