/*
 * Loads a layout file into a node, finds and binds the widgets in it, and takes part in the touch
 * lock shared by the layouts. Loading sets the root that the name lookups start from, so they give
 * null before it. The lock count is static, while each layout counts its own automatic releases
 * still to come and can settle them if its timers are stopped. Tutorial checks are passed on to
 * the next scene, at once or by timer.
 */
#include "Classes/framework/RkUILayout.h"

#include <cstdarg>

#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"

namespace {
// Locks nest: two locks and one unlock leave 1 and input stays off. An extra unlock gives -1, and
// the next lock then only reaches 0, which leaves input on.
int s_lockTouchNum = 0;
const char* const kCheckInductionsKey = "RkUILayout.checkInductions";
const char* const kAutoUnlockKey = "RkUILayout.autoUnlock.";
}  // namespace

RkUILayout::RkUILayout() = default;

// The check timer and the release timers capture this, so none of them may outlive the layout.
RkUILayout::~RkUILayout() {
    RkInductionData::getRkInductionData()->forgetUI(this);
    unCheckInductions();
    unscheduleUpdate();
    releasePendingAutoUnlocks();
}

// The base goes first to stop the timers. Bringing the pending count to 0 then keeps the
// destructor from releasing the same locks again.
void RkUILayout::cleanup() {
    engine::ui::Layout::cleanup();
    releasePendingAutoUnlocks();
}

void RkUILayout::releasePendingAutoUnlocks() {
    // An automatic release that can no longer fire would leave the count
    // raised for the rest of the run.
    while (_pendingAutoUnlocks > 0) {
        --_pendingAutoUnlocks;
        unlockTouch(0.f);
    }
}

RkUILayout* RkUILayout::create() {
    return engine::createWithInit<RkUILayout>();
}

bool RkUILayout::init() {
    return engine::ui::Layout::init();
}

// Without scheduleUpdate the per-frame update, and with it the re-applied touch lock, would not
// run; an override has to call this one.
void RkUILayout::onEnter() {
    engine::ui::Layout::onEnter();
    scheduleUpdate();
}

void RkUILayout::update(float dt) {
    engine::ui::Layout::update(dt);
    onLockTouchNumChange();
}

void RkUILayout::loadJsonWithUI() {
    // Positions then refer to the lower left corner, which the sum in placeAtWindowCentre counts
    // on.
    setIgnoreAnchorPointForPosition(true);
    engine::ui::Layout* root = nullptr;
    if (!_jsonName.empty()) {
        root = engine::LayoutLoader::load(_jsonName.getString());
    } else {
        root = engine::ui::Layout::create();
    }
    // After a failed load the root stays null and the subclass hook is not called.
    if (!root) {
        return;
    }
    addChild(root);
    // Set before the hook runs, because findWidget and the bind methods search from this root.
    _uiRoot = root;
    setContentSize(root->contentSize());
    onAfterLoadJsonWithUI(root);
}

void RkUILayout::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {}

engine::Node* RkUILayout::getChildByName(const std::string& name) const {
    return _uiRoot ? _uiRoot->childByName(name) : nullptr;
}

engine::Node* RkUILayout::findChildByName(const char* name, ...) const {
    engine::Node* node = _uiRoot;
    va_list args;
    va_start(args, name);
    // The list must end with a null pointer, since nothing else stops the reading of arguments. A
    // step that is not found ends the walk with null, and a null first name gives the root itself.
    for (const char* step = name; step && node; step = va_arg(args, const char*)) {
        node = node->childByName(step);
    }
    va_end(args);
    return node;
}

engine::Node* RkUILayout::findInChildByName(const std::string& name) const {
    return findInChildByName(_uiRoot, name);
}

engine::Node* RkUILayout::findInChildByName(engine::Node* node, const std::string& name) {
    if (!node) {
        return nullptr;
    }
    // With duplicate names the first match in depth-first order wins, and a parent comes before
    // its children.
    if (node->name() == name) {
        return node;
    }
    for (engine::Node* child : node->children()) {
        if (engine::Node* hit = findInChildByName(child, name)) {
            return hit;
        }
    }
    return nullptr;
}

engine::ui::Button* RkUILayout::bindButton(const std::string& name, TouchCallback handler) {
    auto* button = findWidget<engine::ui::Button>(name);
    if (button) {
        bindTouch(button, std::move(handler));
        button->setPressedActionEnabled(true);
    }
    return button;
}

engine::ui::Widget* RkUILayout::bindWidget(const std::string& name, TouchCallback handler) {
    auto* widget = findWidget<engine::ui::Widget>(name);
    if (widget) {
        bindTouch(widget, std::move(handler));
    }
    return widget;
}

void RkUILayout::bindTouch(engine::ui::Widget* widget, TouchCallback handler) {
    widget->setTouchEnabled(true);
    if (handler) {
        widget->addTouchEventListener(std::move(handler));
    }
}

bool RkUILayout::setTextByName(const std::string& name, const std::string& text) {
    auto* label = findWidget<engine::ui::Text>(name);
    if (!label) return false;
    label->setString(text);
    return true;
}

void RkUILayout::logMissingWidget() {
    engine::log("don't find ##var\r");
}

void RkUILayout::removeThis() {
    if (parent()) {
        removeFromParent(true);
    }
}

void RkUILayout::placeAtWindowCentre() {
    // A window 960 wide and a layout 400 wide give x = 480 - 200 = 280.
    const engine::Size& win = engine::Director::getInstance().winSize();
    const engine::Size& size = contentSize();
    setPosition(win.width / 2 - size.width / 2, win.height / 2 - size.height / 2);
}

void RkUILayout::setCurrButton(engine::ui::Button* button) {
    // The old button is reset before the new one is lit, so passing the current button again
    // leaves it highlighted. Null just clears the selection.
    if (_currButton) {
        _currButton->setHighlighted(false);
    }
    if (button) {
        button->setHighlighted(true);
    }
    _currButton = button;
}

void RkUILayout::setListViewTouchListener(TouchCallback callback) {
    // Before loading there is no root, so the layout's own size is used.
    setListViewTouchListener(std::move(callback), _uiRoot ? _uiRoot->contentSize() : contentSize());
}

void RkUILayout::setListViewTouchListener(TouchCallback callback, const engine::Size& size) {
    engine::ui::Button* button = engine::ui::Button::create();
    button->setAdaptToContent(false);
    button->setContentSize(size);
    button->setName("btnTouch");
    button->setPosition(0.f, 0.f);
    button->setAnchorPoint(engine::Vec2(0.f, 0.f));
    bindTouch(button, std::move(callback));
    // The button is added beside the root, not inside it, so findWidget does not reach it. The
    // order 1000 puts it above children with a lower one.
    addChild(button, 1000);
    _listTouchButton = button;
}

void RkUILayout::addInductionUI(RkUILayout* layout) {
    RkInductionData::getRkInductionData()->addUI(layout);
}

void RkUILayout::removeInductionUI(RkUILayout* layout) {
    RkInductionData::getRkInductionData()->removeUI(layout);
}

void RkUILayout::checkIndcutions(bool now) {
    if (now) {
        checkInductionsTimer(0.f);
        return;
    }
    // The key is the one unCheckInductions uses, so a check that has not run yet can be cancelled.
    scheduleOnce([this](float seconds) { checkInductionsTimer(seconds); }, 0.0001f,
                 kCheckInductionsKey);
}

void RkUILayout::checkInductionsTimer(float /*seconds*/) {
    if (RkGameSceneBase* scene = RkGameSceneBase::getNextScene()) {
        scene->checkIndcutions(true);
    }
}

void RkUILayout::unCheckInductions() {
    unschedule(kCheckInductionsKey);
}

// Without autoUnlock the caller owes one unlockTouch for each call.
void RkUILayout::lockTouch(bool autoUnlock, float seconds, const std::string& /*name*/) {
    ++s_lockTouchNum;
    onLockTouchNumChange();
    if (autoUnlock) {
        ++_pendingAutoUnlocks;
        // The serial gives every release its own timer key. Two automatic locks in a row use the
        // endings 1 and 2, and the count goes 2, 1, 0 as they fire.
        std::string key = kAutoUnlockKey + std::to_string(++_autoUnlockSerial);
        scheduleOnce(
            [this](float) {
                --_pendingAutoUnlocks;
                unlockTouch(0.f);
            },
            seconds, key);
    }
}

// The release is immediate; the seconds argument is not used.
void RkUILayout::unlockTouch(float /*seconds*/) {
    --s_lockTouchNum;
    onLockTouchNumChange();
}

void RkUILayout::onLockTouchNumChange() {
    engine::EventDispatcher::getInstance().setEnabled(s_lockTouchNum <= 0);
}

int RkUILayout::getLockTouchNum() {
    return s_lockTouchNum;
}

void RkUILayout::resetLockTouchNum() {
    s_lockTouchNum = 0;
    onLockTouchNumChange();
}
