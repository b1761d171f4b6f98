#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkViewBase.h"

class RkLegionUserTemplate;
class RkWidgetLegionPeopleItem;
namespace engine {
namespace ui {
class ScrollView;
}
}  // namespace engine

// The legion view (view type 20): the legion's header, its members in
// "svPeople" and, for the leader, the applicants in "svPeopleApply". A
// plain member (position 1) can leave; the leader (position 5) removes
// members, answers applications and dissolves the legion. Other positions
// get no action buttons. Each request waits for its reply, which is applied
// to the player's legion record by its "ret".
class RkViewLegion : public RkViewBase {
public:
    static const int kDissolveType = 300025;
    static const int kExitType = 300026;
    static const int kReleaseUserType = 300027;
    static const int kApprovalType = 300028;
    static const int kMemberPosition = 1;
    static const int kLeaderPosition = 5;
    static const char* defaultLogo() { return "image/jt_logo/1.png"; }

    static RkViewLegion* create();
    // The home screen's legion entry opens this view.
    static void registerWithHome();
    RkViewLegion();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickExitEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickSetEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickDissolveEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickLegionPeopleNoEvent(engine::Ref* event);
    virtual void onClickApplyPeopleNoEvent(engine::Ref* event);
    virtual void onClickApplyPeopleOkEvent(engine::Ref* event);
    virtual void netDissolveLegion();
    virtual void netExitLegion();
    virtual void netReleaseLegionUser(const std::string& userId);
    virtual void netApproval(const std::string& userId, int sign);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallDissolveLegionEvent(const rapidjson::Value& value);
    virtual void onNetCallExitLegionEvent(const rapidjson::Value& value);
    virtual void onNetCallReleaseLegionUserEvent(const rapidjson::Value& value);
    virtual void onNetCallApprovalEvent(const rapidjson::Value& value);
    virtual void bindEvent();

    RkDataPropertyDefaultTemplate<int> position{0};
    // Cleared whenever the row they stand in is drawn again, so a reply
    // never reaches a cell that is gone.
    RkDataPropertyDefaultTemplate<RkWidgetLegionPeopleItem*> chosenMember{nullptr};
    RkDataPropertyDefaultTemplate<RkWidgetLegionPeopleItem*> chosenApplicant{nullptr};

private:
    void showHeader();
    void drawMembers();
    void drawApplicants();
    // Empties the row and fills it with at least minimum cells, one per
    // person first; gives the cells in order.
    std::vector<RkWidgetLegionPeopleItem*> drawRow(const std::string& viewName,
                                                   const std::vector<RkLegionUserTemplate*>& people,
                                                   int minimum);
    // A good dissolve or leave: the record goes and the view closes.
    void leaveLegion(const rapidjson::Value& value);

    RkScreenReply _reply;
    int _memberMinimum = 5;
    int _applicantMinimum = 5;
};
