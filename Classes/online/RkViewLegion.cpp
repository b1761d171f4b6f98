/*
 * Draws rows of person cells from the player's legion record and turns taps on them and on the
 * buttons into requests. A tap on a cell first stores that cell in chosenMember or
 * chosenApplicant; the reply handler reads the person back from there, changes the record and
 * draws the rows again. Replies enter through onNetCallEvent, which filters them by type and
 * passes on only those with code 1. The position is read once when the layout has loaded, and must
 * be known before the rows are drawn. A successful leave or dissolve takes the record away from
 * the player and hands control back to the home screen.
 */
#include "Classes/online/RkViewLegion.h"

#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkMainUI.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/data/RkLegionData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/online/RkWidgetLegionPeopleItem.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"

namespace {
// Both rows are one line of up to this many cells.
const int kCellsPerRow = 100;
// With the gaps below, cells stand 139 apart across (135 + 4) and 155 apart down (150 + 5).
const float kCellWidth = 135.f;
const float kCellHeight = 150.f;
const float kCellGapX = 4.f;
const float kCellGapY = 5.f;
const float kMemberRowHeight = 370.f;

// May be null, for instance once leaveLegion has cleared it, so callers check it or go through
// membersOf and applicantsOf.
RkLegionData* legionRecord() {
    return RkUserData::getRkUserData()->legionData.get();
}

const std::vector<RkLegionUserTemplate*>& membersOf(const RkLegionData* record) {
    // The function returns a reference, so the empty list must outlive the call; a local one would
    // leave the caller with a dangling reference.
    static const std::vector<RkLegionUserTemplate*> kNobody;
    return record ? record->getMembers() : kNobody;
}

const std::vector<RkLegionUserTemplate*>& applicantsOf(const RkLegionData* record) {
    static const std::vector<RkLegionUserTemplate*> kNobody;
    return record ? record->getApplicants() : kNobody;
}

// Gives null for an event of another type as well as for one without a cell, so the tap handlers
// need a single check.
RkWidgetLegionPeopleItem* cellOf(engine::Ref* event) {
    auto* data = dynamic_cast<RkAutoDataEvent<RkWidgetLegionPeopleItem*>*>(event);
    return data ? data->getValue() : nullptr;
}

// A missing "ret" or one that is not an integer counts as 0, which the callers treat as not
// granted. The value must be a JSON object, since FindMember requires one.
int retOf(const rapidjson::Value& value) {
    auto ret = value.FindMember("ret");
    return ret != value.MemberEnd() && ret->value.IsInt() ? ret->value.GetInt() : 0;
}

// A node missing from the layout is only logged, so the rest of the view still gets drawn.
void showNode(RkViewLegion& view, const char* name, bool visible) {
    if (engine::Node* node = view.findInChildByName(name)) {
        node->setVisible(visible);
    } else {
        engine::log("don't find ##var\r");
    }
}
}  // namespace

RkViewLegion* RkViewLegion::create() {
    return engine::createWithInit<RkViewLegion>();
}

void RkViewLegion::registerWithHome() {
    RkMainUIOpeners::setViewCreator(RkMainUIViewKind::Legion,
                                    [](bool) -> RkViewBase* { return RkViewLegion::create(); });
}

RkViewLegion::RkViewLegion() {
    setJsonName("LayerViewLegion.csb");
    setUIName("ViewLegion");
    // Subscribes for the whole life of the view; cleanup ends it through _reply.drop().
    _reply.subscribe(this, &RkViewLegion::onNetCallEvent, "legion view");
}

void RkViewLegion::cleanup() {
    // The scene cleans its tree up while its reply source still exists.
    _reply.drop();
    RkViewBase::cleanup();
}

void RkViewLegion::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    // A copy taken at load time. Later code reads this property, so a change to the player's own
    // value does not alter a view that is already open.
    position.set(RkUserData::getRkUserData()->legion.get());
    showHeader();
    if (position.get() == kMemberPosition) {
        showNode(*this, "btnExit", true);
        showNode(*this, "btnSet", false);
        showNode(*this, "btnDissolve", false);
        if (auto* people = findWidget<engine::ui::ScrollView>("svPeople")) {
            // Only the height changes. It has to happen before drawMembers, because drawRow takes
            // the view's size to place its cells.
            people->setContentSize(engine::Size(people->contentSize().width, kMemberRowHeight));
        }
        // Handed to drawRow as the least number of cells in the member row; a leader's view uses 5
        // instead.
        _memberMinimum = 10;
        showNode(*this, "panApproval", false);
    } else if (position.get() == kLeaderPosition) {
        showNode(*this, "btnExit", false);
        showNode(*this, "btnSet", true);
        showNode(*this, "btnDissolve", true);
        _memberMinimum = 5;
        drawApplicants();
    }
    // Comes after the branches above, since it depends on the position, on _memberMinimum and on
    // the height of svPeople that they set.
    drawMembers();
    bindEvent();
}

void RkViewLegion::showHeader() {
    RkLegionData* record = legionRecord();
    RkLegionTemplate* legion = record ? record->getLegion() : nullptr;
    if (!legion) {
        engine::log("legion view: no legion record to show");
        return;
    }
    if (auto* logo = findWidget<engine::ui::ImageView>("imgLogo")) {
        logo->loadTexture(RkAssetName::imageOr(legion->icon.get().text, defaultLogo()));
    }
    setTextByName("txtJTName", legion->name.get().text);
    setTextByName("txtZCName", legion->guildName.get().text);
    setTextByName("txtZCRanking", RkString::FormatString("%d", legion->guildPlace.get()));
    setTextByName("txtZCTotalRanking", RkString::FormatString("%d", legion->totalPlace.get()));
}

std::vector<RkWidgetLegionPeopleItem*> RkViewLegion::drawRow(
    const std::string& viewName, const std::vector<RkLegionUserTemplate*>& people, int minimum) {
    std::vector<RkWidgetLegionPeopleItem*> cells;
    auto* view = findWidget<engine::ui::ScrollView>(viewName);
    if (!view) return cells;
    // The old cells leave the tree here. Pointers to them must already be cleared, which is why
    // the callers reset chosenMember or chosenApplicant first.
    view->removeAllChildren();
    const int count =
        RkUtility::getScrollViewFullCount(static_cast<int>(people.size()), minimum, kCellsPerRow);
    // Rounds up: 5 cells give (5 + 99) / 100 = 1 row, 101 cells give 2, and 0 cells give 0.
    const int rows = (count + kCellsPerRow - 1) / kCellsPerRow;
    const engine::Size viewSize = view->contentSize();
    // Never less than the visible height, so a short row still starts at the top. One row needs
    // 150, two need 2 * 150 + 5 = 305.
    const float height =
        std::max(viewSize.height, static_cast<float>(rows) * kCellHeight +
                                      static_cast<float>(std::max(rows - 1, 0)) * kCellGapY);
    float width = viewSize.width;
    // A single row grows sideways with its cells: 5 of them need 5 * 135 + 4 * 4 = 691, and the
    // view scrolls when that is wider than its visible part.
    if (rows == 1) {
        width = std::max(width, static_cast<float>(count) * kCellWidth +
                                    static_cast<float>(count - 1) * kCellGapX);
    }
    view->setInnerContainerSize(engine::Size(width, height));
    for (int i = 0; i < count; ++i) {
        RkWidgetLegionPeopleItem* cell = RkWidgetLegionPeopleItem::create();
        // A cell that could not be made is left out, so positions in the result can differ from
        // those in people. Callers therefore take the person from the cell and not by index.
        if (!cell) continue;
        // Cells past the last person stay without one and only fill the row up; the callers test
        // person for null before attaching events.
        if (i < static_cast<int>(people.size())) cell->setPerson(people[static_cast<size_t>(i)]);
        const int row = i / kCellsPerRow;
        // The y axis points up and a cell is placed by its lower edge, so rows are counted down
        // from the top. In a container 370 high the first row sits at 370 - 150 = 220 and the
        // second at 370 - 305 = 65.
        cell->setPosition(static_cast<float>(i % kCellsPerRow) * (kCellWidth + kCellGapX),
                          height - (static_cast<float>(row + 1) * kCellHeight +
                                    static_cast<float>(row) * kCellGapY));
        view->addChild(cell);
        cells.push_back(cell);
    }
    return cells;
}

void RkViewLegion::drawMembers() {
    chosenMember.set(nullptr);
    const std::vector<RkLegionUserTemplate*>& members = membersOf(legionRecord());
    const std::string& self = RkBattleHttpData::getHttpData()->getUserId();
    std::vector<RkWidgetLegionPeopleItem*> cells = drawRow("svPeople", members, _memberMinimum);
    for (size_t i = 0; i < cells.size(); ++i) {
        RkWidgetLegionPeopleItem* cell = cells[i];
        RkLegionUserTemplate* member = cell->person.get();
        // The player's own cell gets no event and no remove button, so nobody can remove
        // themselves this way.
        const bool own = member && member->id.get().text == self;
        if (member && !own) {
            cell->noEvent.addEvent(this, &RkViewLegion::onClickLegionPeopleNoEvent);
            // Numbered from 1 by place in the row, and cells without an event still use up a
            // number: if the player stands first, the next member is widgetL_2.
            cell->setName(RkString::FormatString("%s_%d", "widgetL", static_cast<int>(i) + 1));
        }
        cell->loadJsonWithUI();
        // The buttons are asked for only after loadJsonWithUI, and a cell without one is accepted.
        if (engine::ui::Button* remove = cell->noButton.get()) {
            remove->setVisible(position.get() == kLeaderPosition && !own);
        }
        // Members and applicants share one cell type; accepting makes sense for applicants only.
        if (engine::ui::Button* accept = cell->okButton.get()) accept->setVisible(false);
    }
}

void RkViewLegion::drawApplicants() {
    chosenApplicant.set(nullptr);
    const std::vector<RkLegionUserTemplate*>& applicants = applicantsOf(legionRecord());
    std::vector<RkWidgetLegionPeopleItem*> cells =
        drawRow("svPeopleApply", applicants, _applicantMinimum);
    for (size_t i = 0; i < cells.size(); ++i) {
        RkWidgetLegionPeopleItem* cell = cells[i];
        if (cell->person.get()) {
            // Both answers are bound before the cell loads its layout. Empty cells get neither, so
            // a tap on them sends nothing.
            cell->noEvent.addEvent(this, &RkViewLegion::onClickApplyPeopleNoEvent);
            cell->okEvent.addEvent(this, &RkViewLegion::onClickApplyPeopleOkEvent);
            cell->setName(RkString::FormatString("%s_%d", "widgetA", static_cast<int>(i) + 1));
        }
        cell->loadJsonWithUI();
    }
}

void RkViewLegion::bindEvent() {
    using engine::Ref;
    using engine::ui::TouchEventType;
    // The handlers are virtual and are called through this, so a derived class can replace one
    // without binding the button again.
    bindButton("btnExit",
               [this](Ref* sender, TouchEventType type) { onClickExitEvent(sender, type); });
    bindButton("btnSet",
               [this](Ref* sender, TouchEventType type) { onClickSetEvent(sender, type); });
    bindButton("btnDissolve",
               [this](Ref* sender, TouchEventType type) { onClickDissolveEvent(sender, type); });
}

// ---- taps ----

void RkViewLegion::onClickExitEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    // A touch reports several phases; acting on Ended alone keeps one tap from sending several
    // requests.
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    netExitLegion();
}

void RkViewLegion::onClickSetEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    // The legion's logo cannot be changed from the game.
    RkUtility::playEffect("button");
}

void RkViewLegion::onClickDissolveEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    netDissolveLegion();
}

void RkViewLegion::onClickLegionPeopleNoEvent(engine::Ref* event) {
    RkWidgetLegionPeopleItem* cell = cellOf(event);
    if (!cell || !cell->person.get()) return;
    // Stored before the request goes out, because the reply handler finds the person to remove
    // through this cell.
    chosenMember.set(cell);
    netReleaseLegionUser(cell->person.get()->id.get().text);
}

void RkViewLegion::onClickApplyPeopleNoEvent(engine::Ref* event) {
    RkWidgetLegionPeopleItem* cell = cellOf(event);
    if (!cell || !cell->person.get()) return;
    chosenApplicant.set(cell);
    // The refusing button sends sign 2 and the accepting one sends 1; everything else in the two
    // requests is the same.
    netApproval(cell->person.get()->id.get().text, 2);
}

void RkViewLegion::onClickApplyPeopleOkEvent(engine::Ref* event) {
    RkWidgetLegionPeopleItem* cell = cellOf(event);
    if (!cell || !cell->person.get()) return;
    chosenApplicant.set(cell);
    netApproval(cell->person.get()->id.get().text, 1);
}

// ---- requests ----

void RkViewLegion::netDissolveLegion() {
    RkNetWorkScene::sendGameMessageAndWait(RkJsonData(), kDissolveType);
}

void RkViewLegion::netExitLegion() {
    RkNetWorkScene::sendGameMessageAndWait(RkJsonData(), kExitType);
}

void RkViewLegion::netReleaseLegionUser(const std::string& userId) {
    RkJsonData json;
    json.add("user_id", userId);
    RkNetWorkScene::sendGameMessageAndWait(json, kReleaseUserType);
}

void RkViewLegion::netApproval(const std::string& userId, int sign) {
    RkLegionData* record = legionRecord();
    RkJsonData json;
    json.add("user_id", userId);
    // The id of the legion applied to, or 0 when the player has no legion record.
    json.add("objective", record && record->getLegion() ? record->getLegion()->id.get() : 0);
    json.add("type", 0);
    json.add("sign", sign);
    RkNetWorkScene::sendGameMessageAndWait(json, kApprovalType);
}

// ---- replies ----

void RkViewLegion::onNetCallEvent(engine::Ref* event) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply) return;
    const int type = RkNetWorkScene::getReplyType(*reply);
    // Works as a range check because the four types run without a gap from 300025 to 300028. A new
    // request type outside that range would be ignored here.
    if (type < kDissolveType || type > kApprovalType) return;
    // Done after the type check, so replies meant for others leave the waiting cover alone, and
    // before the value is read, so failed replies lift it too.
    RkViewWaiting::closeWaiting();
    rapidjson::Document value;
    if (!RkNetWorkScene::getReplyValue(*reply, value)) {
        engine::log("legion view: the reply to %d has no readable value", type);
        return;
    }
    // The code tells whether the request was handled at all; "ret" inside the same value is
    // checked later by each handler. Here the server's own message is shown and the record stays
    // as it is.
    if (RkNetWorkScene::getReplyCode(value) != 1) {
        RkScreenReply::showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
        return;
    }
    switch (type) {
        case kDissolveType:
            onNetCallDissolveLegionEvent(value);
            break;
        case kExitType:
            onNetCallExitLegionEvent(value);
            break;
        case kReleaseUserType:
            onNetCallReleaseLegionUserEvent(value);
            break;
        // The range check above leaves only kApprovalType for this branch.
        default:
            onNetCallApprovalEvent(value);
            break;
    }
}

void RkViewLegion::onNetCallDissolveLegionEvent(const rapidjson::Value& value) {
    leaveLegion(value);
}

void RkViewLegion::onNetCallExitLegionEvent(const rapidjson::Value& value) {
    leaveLegion(value);
}

void RkViewLegion::leaveLegion(const rapidjson::Value& value) {
    if (retOf(value) != 1) return;
    RkUserData* user = RkUserData::getRkUserData();
    RkLegionData* record = user->legionData.get();
    chosenMember.set(nullptr);
    chosenApplicant.set(nullptr);
    // The property is emptied before the release, so nobody can reach a released record through
    // the player data. The local pointer keeps it at hand for the release.
    user->legionData.set(nullptr);
    if (record) record->release();
    // The server has made the same change to its copy of the record.
    user->legion.set(0);
    if (RkMainUI* home = RkMainUI::getCurrMainUI()) {
        // Acts as if the back button had been tapped. It stays last because the view may be gone
        // once it returns.
        home->onClickBack(this, engine::ui::TouchEventType::Ended);
    }
}

void RkViewLegion::onNetCallReleaseLegionUserEvent(const rapidjson::Value& value) {
    RkWidgetLegionPeopleItem* cell = chosenMember.get();
    RkLegionData* record = legionRecord();
    // The choice can be null although a request was sent, because any redraw of the member row
    // while waiting clears it.
    if (retOf(value) != 1 || !cell || !record) return;
    // The person is read from the cell before drawMembers, which removes that cell.
    record->removeMember(cell->person.get());
    drawMembers();
}

void RkViewLegion::onNetCallApprovalEvent(const rapidjson::Value& value) {
    RkWidgetLegionPeopleItem* cell = chosenApplicant.get();
    RkLegionData* record = legionRecord();
    if (!cell || !record) return;
    // The server's "ret" picks the branch, not the button that was tapped. With 1 the applicant
    // becomes a member, so both rows change; otherwise only the applicants' row is drawn again.
    if (retOf(value) == 1) {
        record->acceptApplicant(cell->person.get());
        drawApplicants();
        drawMembers();
        return;
    }
    record->dropApplicant(cell->person.get());
    drawApplicants();
}
