/*
 * Runs a tabbed gift dialog from the descriptions a subclass passes to setTabs in its constructor.
 * Loading binds the tab buttons, subscribes to the marks' events and shows tab 0; showTab then
 * makes a content when it is first needed and refreshes it on each show. Tabs and contents share
 * one index, which the slider also reports as the current tab.
 */
#include "Classes/online/RkDialogGiftBase.h"

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/data/RkUserGift.h"
#include "Classes/online/RkDialogActivityGift.h"
#include "Classes/online/RkDialogPrivilegeGift.h"
#include "Classes/online/RkWidgetGiftList.h"
#include "engine/Log.h"

void RkDialogGiftBase::registerWithHome() {
    RkMainUIOpeners::setDialogCreator(RkMainUIDialogKind::ActivityGift, []() -> RkDialogBase* {
        return RkDialogActivityGift::create();
    });
    RkMainUIOpeners::setDialogCreator(RkMainUIDialogKind::PrivilegeGift, []() -> RkDialogBase* {
        return RkDialogPrivilegeGift::create();
    });
}

// Covers a dialog destroyed without cleanup; after a cleanup the list is already empty and this
// does nothing.
RkDialogGiftBase::~RkDialogGiftBase() {
    dropSubscriptions();
}

void RkDialogGiftBase::cleanup() {
    dropSubscriptions();
    RkDialogBase::cleanup();
}

// The event sources belong to others and hold a pointer to this dialog, so each subscription is
// taken back at its own source. Clearing the list makes a second call harmless.
void RkDialogGiftBase::dropSubscriptions() {
    for (auto& entry : _subscriptions) entry.first->removeEvent(entry.second);
    _subscriptions.clear();
}

void RkDialogGiftBase::setTabs(const char* panel, std::vector<Tab> tabs, std::vector<Mark> marks) {
    _panelName = panel;
    _tabs = std::move(tabs);
    _marks = std::move(marks);
    // One empty slot per tab, so an index that is valid for the tabs is valid for the contents
    // too.
    _contents.assign(_tabs.size(), nullptr);
}

RkDialogGiftBase::Tab RkDialogGiftBase::giftListTab(
    const char* button, const char* analytics, const char* name, const char* reloadKey,
    std::function<std::vector<RkUserGiftBase*>()> gifts) {
    // The gifts function is kept, not its result: each refresh calls it again and so lists the
    // current gifts.
    return Tab{button,
               analytics,
               name,
               reloadKey,
               []() -> RkUILayout* { return RkWidgetGiftList::create(); },
               [gifts](RkUILayout* content) {
                   if (auto* list = dynamic_cast<RkWidgetGiftList*>(content))
                       list->loadGifts(gifts());
               }};
}

void RkDialogGiftBase::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkDialogBase::onAfterLoadJsonWithUI(root);
    _panel = findInChildByName(_panelName);
    if (!_panel) engine::log("gift dialog: no content panel \"%s\"", _panelName.c_str());
    _slider.setPanel(_panel);
    for (size_t i = 0; i < _tabs.size(); ++i) {
        const Tab& tab = _tabs[i];
        // Captures the index and looks the tab up at the click, so the button and showTab agree on
        // the tab.
        bindButton(tab.button, [this, i](engine::Ref*, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::Ended) return;
            RkUtility::playEffect("button");
            RkJniHelper::getHelper()->GameEvent(_tabs[i].analytics, "click:1");
            showTab(static_cast<int>(i));
        });
    }
    bindButton("btnClose",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickCloseEvent(s, t); });
    for (const Mark& mark : _marks) {
        // A mark without a source is still drawn by refreshMarks, but brings no event of its own.
        if (!mark.source) continue;
        _subscriptions.emplace_back(
            mark.source, mark.source->addEvent(this, &RkDialogGiftBase::onGiftStateChangeEvent));
    }
    // The events report later changes only, so the first state is drawn here.
    refreshMarks();
    if (!_tabs.empty()) showTab(0);
}

RkUILayout* RkDialogGiftBase::getTabContent(int index) const {
    return index >= 0 && index < static_cast<int>(_contents.size()) ? _contents[index] : nullptr;
}

void RkDialogGiftBase::showTab(int index) {
    // With four tabs, 0 to 3 pass while -1 and 4 change nothing. Without a panel no content is
    // made, though the marks still work.
    if (index < 0 || index >= static_cast<int>(_tabs.size()) || !_panel) return;
    const Tab& tab = _tabs[index];
    RkUILayout* content = _contents[index];
    if (!content) {
        content = tab.make();
        // The slot stays null, so the next click on this tab tries again; until then the former
        // tab stays current.
        if (!content) return;
        content->setName(tab.name);
        content->loadJsonWithUI();
        if (auto* list = dynamic_cast<RkWidgetGiftList*>(content))
            list->takenEvent.addEvent(this, &RkDialogGiftBase::onGiftTakenEvent);
        _panel->addChild(content);
        _contents[index] = content;
    }
    // Runs after the load, since it fills widgets of the content, and before the slide, so the
    // content comes in already filled.
    tab.refresh(content);
    _slider.show(content, index);
    setCurrButton(dynamic_cast<engine::ui::Button*>(findInChildByName(tab.button)));
}

void RkDialogGiftBase::onGiftTakenEvent(engine::Ref* /*event*/) {
    // The index is copied into the scheduled call, so the list shown at the take is reloaded even
    // if the player changes tabs before then.
    const int index = _slider.index();
    if (index < 0 || !_tabs[index].reloadKey) return;
    // Not from inside the taken item's own reply handler, which the reload
    // would remove.
    scheduleOnce(
        [this, index](float) {
            if (RkUILayout* content = _contents[index]) _tabs[index].refresh(content);
        },
        0.f, _tabs[index].reloadKey);
}

void RkDialogGiftBase::onGiftStateChangeEvent(engine::Ref* /*event*/) {
    refreshMarks();
}

// Asks every mark again whichever event came, so the handler need not know its sender.
void RkDialogGiftBase::refreshMarks() {
    for (const Mark& mark : _marks) {
        if (engine::Node* node = findInChildByName(mark.node)) node->setVisible(mark.shown());
    }
}

void RkDialogGiftBase::onClickCloseEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkDialogBase::close();
}
