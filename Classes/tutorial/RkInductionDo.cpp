/*
 * Carries out the action of one tutorial row, chosen by its type. The checks in RkInductionData
 * first ask isStepAction or isSceneAction, and then doInduction serves the steps and doScenario
 * the scenes. Pointers and story dialogs are only opened here and are finished elsewhere, while
 * moves and notices are finished on the spot.
 */
#include "Classes/tutorial/RkInductionDo.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/tutorial/RkInductionData.h"
#include "Classes/tutorial/RkInductionItem.h"
#include "Classes/tutorial/RkScenarioItem.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ScrollView.h"

namespace {

// A whole piece of text as one finite number.
bool parseNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    // Cleared because strtod sets errno on a range error but does not reset it on success.
    errno = 0;
    double value = std::strtod(begin, &end);
    // Refuses text without a number, text left over after it, values out of range, and "inf" or
    // "nan". So "12.5" passes while "12px" stops at the "p" and fails.
    if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(value)) return false;
    out = static_cast<float>(value);
    return true;
}

void sendAnalytics(const RkInductionItem* item) {
    // Scenes come through here too, under the same "induction" event; a null item is sent as id 0.
    const int id = item ? item->id.get() : 0;
    RkJniHelper::getHelper()->GameEvent("induction", "id:" + std::to_string(id));
}

}  // namespace

bool RkInductionDo::init() {
    tinyxml2::XMLElement* root = getXmlRoot();
    type.bind(root, "type");
    msg_type.bind(root, "msg_type");
    content.bind(root, "content");
    content_pos.bind(root, "content_pos");
    img.bind(root, "img");
    img_pos.bind(root, "img_pos");
    induction_img.bind(root, "induction_img");
    say_direction.bind(root, "say_direction");
    return true;
}

bool RkInductionDo::isStepAction() const {
    const int kind = type.get();
    // Must match the cases of doInduction: a type missing here is skipped by the step check and
    // never reaches the switch.
    return kind == kPointer || kind == kMoveNode;
}

bool RkInductionDo::isSceneAction() const {
    const int kind = type.get();
    return kind == kStoryDialog || kind == kNotice || kind == kOtherNotice;
}

void RkInductionDo::doInduction(engine::Node* target) {
    switch (type.get()) {
        case kPointer:
            RkInductionData::openPointer(_item, target);
            break;
        case kMoveNode:
            moveNode();
            // Whether or not the move could be made, the step is over: a
            // step that cannot move its node must not hold up the tutorial.
            if (_item) _item->completedInduction();
            // Runs after the step is completed, as the check could otherwise pick the same step
            // again.
            RkInductionData::getRkInductionData()->checkInductions();
            break;
        default:
            break;
    }
    sendAnalytics(_item);
}

void RkInductionDo::doScenario(RkScenarioItem* scene) {
    switch (type.get()) {
        case kStoryDialog:
            RkInductionData::openStory(scene);
            break;
        case kNotice:
        case kOtherNotice:
            // With no running scene the notice is not shown, yet the scene is still completed
            // below, so it does not block the ones after it.
            if (RkGameSceneBase* running = RkGameSceneBase::getRuningScene())
                running->showBubbleMsg(msg_type.get(), content.getString(), false);
            if (scene) scene->completedScenario();
            break;
        default:
            break;
    }
    sendAnalytics(scene);
}

bool RkInductionDo::moveNode() {
    const std::string text = content.getString();
    const int id = _item ? _item->id.get() : 0;
    // The path may hold "-" itself; the numbers come after the last one.
    const size_t dash = text.rfind('-');
    // Searching from the dash leaves commas inside the path alone. For "Map/box-30,45" the dash is
    // at 7 and the comma at 10, which gives the path "Map/box", x 30 and y 45. Since the last dash
    // is the separator, the numbers are written without a minus sign.
    const size_t comma = dash == std::string::npos ? std::string::npos : text.find(',', dash);
    engine::Vec2 point;
    // Without a dash or comma the test stops here, before the positions are used to cut the text.
    if (comma == std::string::npos ||
        !parseNumber(text.substr(dash + 1, comma - dash - 1), point.x) ||
        !parseNumber(text.substr(comma + 1), point.y)) {
        engine::log("induction %d: move content \"%s\" is not <path>-<x>,<y>", id, text.c_str());
        return false;
    }
    const std::string path = text.substr(0, dash);
    engine::Node* node = RkInductionData::getRkInductionData()->queryInductionNode(path);
    if (!node) {
        engine::log("induction %d: no node at %s to move", id, path.c_str());
        return false;
    }
    // For a scroll view the two numbers are scroll percentages; for other nodes they are the new
    // position.
    if (auto* scroll = dynamic_cast<engine::ui::ScrollView*>(node)) {
        scroll->jumpToPercentBothDirection(point);
    } else {
        node->setPosition(point);
    }
    return true;
}

engine::Vec2 RkInductionDo::getContentPos() const {
    return RkUtility::getPos(content_pos.getString(), ",");
}

engine::Vec2 RkInductionDo::getImgPos() const {
    return RkUtility::getPos(img_pos.getString(), ",");
}
