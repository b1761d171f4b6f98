/*
 * Shows incoming chat texts in a panel that opens and closes with a timeline animation. A text
 * from the Java bridge goes to the static setMessage(), which queues it on the current view; a
 * timer then takes one text at a time, makes a row of it and appends it, after the oldest rows
 * have made room. A view becomes current once its layout has loaded, and a text that arrives with
 * no current view is logged and dropped.
 */
#include "Classes/online/RkViewChatMsg.h"

#include <algorithm>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/online/RkWidgetChatMsgItem.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/ListView.h"

namespace {
// Not owned; the view sets it after loading and its destructor clears it.
RkViewChatMsg* s_currViewChatMsg = nullptr;
const float kTakeInterval = 0.5f;
const float kScrollDelay = 0.1f;
}  // namespace

RkViewChatMsg* RkViewChatMsg::create() {
    return engine::createWithInit<RkViewChatMsg>();
}

void RkViewChatMsg::registerWithJavaBridge() {
    RkJniHelper::setChatReceiver([](const std::string& text) { RkViewChatMsg::setMessage(text); });
}

RkViewChatMsg* RkViewChatMsg::getCurrViewChatMsg() {
    return s_currViewChatMsg;
}

void RkViewChatMsg::setMessage(const std::string& text) {
    if (!s_currViewChatMsg) {
        engine::log("currViewChatMsg is NULL");
        return;
    }
    engine::log("pMsg:%s", text.c_str());
    s_currViewChatMsg->_pending.push_back(text);
}

RkViewChatMsg::RkViewChatMsg() {
    setJsonName("LayerViewChatMsg.csb");
    setUIName("ViewChatMsg");
}

RkViewChatMsg::~RkViewChatMsg() {
    // Compared first, because a newer view may have taken the place already and must stay current.
    if (s_currViewChatMsg == this) s_currViewChatMsg = nullptr;
}

void RkViewChatMsg::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    _timeline = engine::Timeline::create(getJsonName().getString());
    if (_timeline) root->runAction(_timeline);
    initNodes();
    bindEvent();
    // Set after initNodes(), so the list has been looked up before the first text can be queued.
    s_currViewChatMsg = this;
    schedule(&RkViewChatMsg::onUpdateData, kTakeInterval);
}

void RkViewChatMsg::initNodes() {
    msgList.set(findWidget<engine::ui::ListView>("lstMsg"));
}

void RkViewChatMsg::bindEvent() {
    bindWidget("panButton", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickShowEvent(sender, type);
    });
    bindWidget("panClick", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
}

void RkViewChatMsg::onClickShowEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    if (shown.get())
        closeChatNav();
    else
        openChatNav();
}

void RkViewChatMsg::onClickEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    RkJniHelper::getHelper()->openMainActivity();
}

// shown changes as the animation starts, not when it ends, so a tap during the opening already
// closes the panel again.
void RkViewChatMsg::openChatNav() {
    engine::Timeline::playOnceThen(_timeline, "open", [this] { onOpenChatNavEnd(); });
    shown.set(true);
}

void RkViewChatMsg::closeChatNav() {
    engine::Timeline::playOnceThen(_timeline, "close", [this] { onCloseChatNavEnd(); });
    shown.set(false);
}

void RkViewChatMsg::onOpenChatNavEnd() {
    if (_timeline) _timeline->clearLastFrameCallback();
}

void RkViewChatMsg::onCloseChatNavEnd() {
    if (_timeline) _timeline->clearLastFrameCallback();
}

// Takes the oldest text, one per call: ten waiting texts need about 5 seconds at the half-second
// interval.
void RkViewChatMsg::onUpdateData(float /*dt*/) {
    if (_pending.empty()) return;
    const std::string text = _pending.front();
    _pending.pop_front();
    addMsg(text);
}

void RkViewChatMsg::addMsg(const std::string& text) {
    if (RkWidgetChatMsgItem* row = RkWidgetChatMsgItem::createItem(text)) addMsg(row);
}

void RkViewChatMsg::addMsg(RkWidgetChatMsgItem* row) {
    engine::ui::ListView* list = msgList.get();
    if (!row || !list) return;
    // Trims to one below the limit to make room for the new row: with a rowLimit of 50, 49 stay
    // and the new one is the 50th.
    removeOutMsg(rowLimit - 1);
    _rows.push_back(row);
    list->pushBackCustomItem(row);
    // Cancels a jump still waiting, so that rows added in quick succession cause a single jump
    // after the last of them.
    unschedule(&RkViewChatMsg::listViewToBottom);
    scheduleOnce(&RkViewChatMsg::listViewToBottom, kScrollDelay);
}

// Removes from the front, where the oldest rows are. A negative keep, as from a rowLimit of 0,
// counts as 0 and empties the list.
void RkViewChatMsg::removeOutMsg(int keep) {
    while (!_rows.empty() && static_cast<int>(_rows.size()) > std::max(keep, 0))
        removeMsg(_rows.front());
}

// A row that is not in _rows is ignored. It leaves _rows before the list widget lets go of it, so
// _rows is not left with a pointer to a removed row.
void RkViewChatMsg::removeMsg(RkWidgetChatMsgItem* row) {
    auto found = std::find(_rows.begin(), _rows.end(), row);
    if (found == _rows.end()) return;
    _rows.erase(found);
    engine::ui::ListView* list = msgList.get();
    const long index = list ? list->indexOf(row) : -1;
    if (index >= 0) list->removeItem(index);
}

void RkViewChatMsg::listViewToBottom(float /*dt*/) {
    if (engine::ui::ListView* list = msgList.get()) list->jumpToBottom();
}
