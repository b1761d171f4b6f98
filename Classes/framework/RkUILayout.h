#pragma once

#include <functional>
#include <string>

#include "Classes/Utility/RkString.h"
#include "engine/Geometry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

// The base of every screen, panel, dialog, list item and overlay built from
// a layout file.
//
// Use: create the subclass (its constructor names the layout file with
// setJsonName and the tutorial name with setUIName), call loadJsonWithUI()
// and add it to its parent (either order). loadJsonWithUI() loads the file
// (an empty json name gives an empty layout), adds the root as child and
// calls onAfterLoadJsonWithUI(root), where subclasses find their widgets
// (findWidget) and bind handlers (bindButton, bindWidget).
//
// Touch lock: one process-wide signed counter, not clamped. lockTouch adds 1,
// unlockTouch subtracts 1; the engine's input dispatcher (touches and keys)
// is enabled exactly while the count is at most 0, and every live layout
// re-applies that each frame, so an engine re-enable is undone in the same
// frame. A layout that asked for an automatic release and goes away before
// it fires releases the lock when it is destroyed.
class RkUILayout : public engine::ui::Layout {
public:
    using TouchCallback = engine::ui::Widget::TouchCallback;

    RkUILayout();
    ~RkUILayout() override;

    static RkUILayout* create();
    bool init() override;

    virtual const RkString& getUIName() const { return _uiName; }
    virtual void setUIName(const RkString& name) { _uiName = name; }
    virtual const RkString& getJsonName() const { return _jsonName; }
    virtual void setJsonName(const RkString& name) { _jsonName = name; }
    virtual engine::ui::Layout* getUIRoot() const { return _uiRoot; }
    virtual void setUIRoot(engine::ui::Layout* root) { _uiRoot = root; }
    virtual bool getIsEnableInductionUI() const { return _isEnableInductionUI; }
    virtual void setIsEnableInductionUI(bool flag) { _isEnableInductionUI = flag; }
    virtual void setListViewTouchListener(TouchCallback callback);
    virtual void setListViewTouchListener(TouchCallback callback, const engine::Size& size);
    virtual void onAfterLoadJsonWithUI(engine::ui::Layout* root);

    void onEnter() override;
    void update(float dt) override;
    // Removal with clean-up stops the timers of pending automatic releases;
    // their locks are released here instead.
    void cleanup() override;

    void loadJsonWithUI();

    engine::Node* getChildByName(const std::string& name) const;
    // Follows a null-terminated list of names from the root, each a direct
    // child of the one before.
    engine::Node* findChildByName(const char* name, ...) const;
    // Depth-first from the root: the node itself when its name matches
    // exactly, else each child in order.
    engine::Node* findInChildByName(const std::string& name) const;
    static engine::Node* findInChildByName(engine::Node* node, const std::string& name);

    // The button-binding pattern: finds the button by name, enables its
    // touches, gives it the handler and the pressed zoom; a missing button
    // is logged ("don't find ##var\r") and null is returned.
    engine::ui::Button* bindButton(const std::string& name, TouchCallback handler);
    // The same for any touchable widget (an image, a panel, a text), without
    // the pressed zoom. An empty handler only makes the widget take touches,
    // so it blocks what lies under it.
    engine::ui::Widget* bindWidget(const std::string& name, TouchCallback handler);
    // Touches on and the handler, for a widget made in code.
    static void bindTouch(engine::ui::Widget* widget, TouchCallback handler);
    // The widget of that name and kind, depth-first from the root; a missing
    // one, or one of another kind, is logged ("don't find ##var\r").
    template <class T>
    T* findWidget(const std::string& name) const {
        T* widget = dynamic_cast<T*>(findInChildByName(name));
        if (!widget) logMissingWidget();
        return widget;
    }
    // Sets the text of the text widget of that name, found as findWidget
    // finds it; a missing one is logged the same way and nothing changes.
    // False when there was none.
    bool setTextByName(const std::string& name, const std::string& text);

    void removeThis();
    // Positions the layout so its content stands in the middle of the window.
    void placeAtWindowCentre();
    void setCurrButton(engine::ui::Button* button);
    engine::ui::Button* getCurrButton() const { return _currButton; }

    void addInductionUI(RkUILayout* layout);
    void removeInductionUI(RkUILayout* layout);
    void checkIndcutions(bool now);
    void checkInductionsTimer(float seconds);
    void unCheckInductions();

    void lockTouch(bool autoUnlock = false, float seconds = 0.6f, const std::string& name = "");
    void unlockTouch(float seconds = 0.f);
    static void onLockTouchNumChange();
    static int getLockTouchNum();
    // Tests start every case from a released lock.
    static void resetLockTouchNum();

private:
    static void logMissingWidget();
    void releasePendingAutoUnlocks();

    RkString _uiName;
    RkString _jsonName;
    engine::ui::Layout* _uiRoot = nullptr;
    bool _isEnableInductionUI = true;
    engine::ui::Button* _currButton = nullptr;
    engine::ui::Button* _listTouchButton = nullptr;
    int _pendingAutoUnlocks = 0;
    int _autoUnlockSerial = 0;
};
