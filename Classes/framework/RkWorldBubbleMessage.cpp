/*
 * Keeps a short list of notices, oldest first, and fades them out. showMessage() makes room at the
 * front, appends the new notice and has reloadMessages() place the whole list and restart its
 * timers. A notice leaves when a newer one displaces it or when its fade ends, and both ways go
 * through removeMessageItem(), which keeps the list and the child nodes in step.
 */
#include "Classes/framework/RkWorldBubbleMessage.h"

#include <algorithm>

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/framework/RkWidgetBubbleMessage.h"
#include "engine/Actions.h"
#include "engine/Log.h"

namespace {
const size_t kMaxMessages = 3;
const float kFadeSeconds = 1.0f;
}  // namespace

RkWorldBubbleMessage* RkWorldBubbleMessage::createWorldBubbleMessage() {
    RkWorldBubbleMessage* list = engine::createWithInit<RkWorldBubbleMessage>();
    if (list) {
        list->loadJsonWithUI();
    }
    return list;
}

RkWorldBubbleMessage::RkWorldBubbleMessage() {
    setJsonName("LayerBubbleMessage.csb");
}

void RkWorldBubbleMessage::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    setPosition(0.f, 100.f);
}

std::string RkWorldBubbleMessage::getMsgIcon(int /*kind*/) {
    return "image/icon/icon_msg.png";
}

void RkWorldBubbleMessage::showMessage(int kind, const std::string& text, bool isKey) {
    RkUtility::playEffect("bubble", false);
    // Room is made before the append: with three notices the oldest goes, and the new one brings
    // the count back to three.
    while (_messages.size() >= kMaxMessages) {
        removeMessageItem(_messages.front());
    }
    std::string shown = isKey ? RkConfigData::getRkConfigData()->getString(text) : text;
    RkWidgetBubbleMessage* item = RkWidgetBubbleMessage::createWidget(getMsgIcon(kind), shown);
    if (!item) {
        return;
    }
    _messages.push_back(item);
    reloadMessages();
}

void RkWorldBubbleMessage::reloadMessages() {
    const int n = static_cast<int>(_messages.size());
    for (int k = 0; k < n; ++k) {
        RkWidgetBubbleMessage* item = _messages[k];
        // The newest notice takes Node_3 and older ones the lower numbers: one notice uses Node_3,
        // two use Node_2 and Node_3, three use Node_1 to Node_3. The 4 is kMaxMessages + 1, so a
        // new limit needs a new number here and matching layout nodes.
        const std::string placeholder = RkString::FormatString("Node_%d", 4 - n + k);
        engine::Node* node = findInChildByName(placeholder);
        if (node) {
            item->setPosition(node->position());
        } else {
            engine::log("notice placeholder %s is missing", placeholder.c_str());
        }
        if (!item->parent()) {
            item->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            // Lets the icon and the text inside fade along with the notice.
            item->setCascadeOpacityEnabled(true);
            addChild(item);
        }
        // An older notice may be half faded, so it is made opaque and its sequence starts over.
        // Each new notice thus extends the time of those still shown.
        item->setOpacity(255);
        item->stopAllActions();
        item->runAction(engine::SequenceAction::create(
            {engine::WaitAction::create(displaySeconds), engine::FadeAction::out(kFadeSeconds),
             engine::CallbackAction::create(
                 [this](engine::Node* target) { msgItemCallback(target); })}));
    }
}

void RkWorldBubbleMessage::msgItemCallback(engine::Node* node) {
    if (auto* item = dynamic_cast<RkWidgetBubbleMessage*>(node)) {
        removeMessageItem(item);
    }
}

void RkWorldBubbleMessage::removeMessageItem(RkWidgetBubbleMessage* item) {
    auto it = std::find(_messages.begin(), _messages.end(), item);
    // A notice no longer listed is left alone, so a repeated removal does nothing.
    if (it == _messages.end()) {
        return;
    }
    // The entry goes first, since leaving the parent may destroy the notice. The others keep their
    // places until the next reload.
    _messages.erase(it);
    item->stopAllActions();
    item->removeFromParent(true);
}

std::vector<std::string> RkWorldBubbleMessage::getMessageTexts() const {
    std::vector<std::string> texts;
    for (const RkWidgetBubbleMessage* item : _messages) {
        texts.push_back(item->getText());
    }
    return texts;
}
