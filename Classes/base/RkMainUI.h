#pragma once

#include <rapidjson/document.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Ref.h"

class RkEvent;
class RkEventHandlerBase;
class RkViewBase;
class RkWidgetPromptTip;
template <class T>
class RkDataPropertyTemplate;
namespace engine {
class Timeline;
}

// The home screen: the scrolling base map with its buildings, the top bar
// (portrait, merit title, level points and five rolling resource counters),
// the bottom menu bar and the back bar. It opens one view at a time under
// its view node ("nodeTop" > "nodeView") and asks the server for the
// player's legion state (300021).
//
// The top bar and the back bar move on the timeline of "LayerMainUITop.csb",
// the menu bar on that of "LayerMainUIBottom.csb"; both run on this screen's
// own tree. Top frames 30 and 150 leave the back bar out, 90 and 210 in.
//
// Input is locked while a menu-bar clip plays: one lock, taken when a clip
// starts (or when the screen is built, for its opening clip) and released
// when a clip ends, so every lock has its release and a clip replaced in
// mid-play does not leave one behind. A tap that would bring the back bar
// out without a view to show does nothing, so the back bar is never out
// with nothing for "btnBack" to close.
//
// On the return from a battle (isPlayOpen false) the opening slide is
// skipped and, at the end of the first menu-bar clip, the fight-mode page
// opens without its opening animation, in the mode of the battle just left.
class RkMainUI : public RkUILayout {
public:
    static const int kLegionStateType = 300021;
    static const char* defaultPortrait() { return "image/jt_head/1.png"; }

    static RkMainUI* create();
    // The live home screen, or null.
    static RkMainUI* getCurrMainUI();
    // The notice of a locked building of that code: the "desc" of the module
    // row its lock names (logged when there is none).
    static void showLockNotice(int code);

    RkMainUI();
    ~RkMainUI() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    // The scene cleans its tree up while its reply source still exists;
    // the menu-bar lock still held goes with the screen.
    void cleanup() override;

    virtual void netGetUserLegionState();
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallGetUserLegionStateEvent(const rapidjson::Value& value);

    void onClickBack(engine::Ref* sender, engine::ui::TouchEventType type);
    // The five building marks; only when all five nodes exist.
    void checkNewInfoForBuilding();
    // Every new-information mark.
    void checkNewInfo();
    void openBack();
    void closeBack();
    void closeUICallBack();
    void changeMenu();
    void reloadBuildingTitles();

    // Each opener creates its view through RkMainUIOpeners, gives it its
    // view type, keeps it as the current view, adds it under the view node
    // and loads it. False when no view of the kind can be made (then
    // nothing changes).
    bool openViewHeadquarters();
    bool openSuper();
    bool openArmyCamp();
    bool openWeapon();
    bool openSkill();
    bool openHospital();
    bool openHostory();
    bool openShop(bool isShop);
    bool openProjectProduction();
    bool openLegion();
    // Opens the dialog of that kind, unless a view is open.
    void openDialog(RkMainUIDialogKind kind);

    // The last-frame callback of the menu-bar timeline.
    void onBottomActionPlayEndEvent();

    engine::Timeline* getTopTimeline() const { return _topTimeline.get(); }
    engine::Timeline* getBottomTimeline() const { return _bottomTimeline.get(); }
    RkViewBase* getCurrView() const { return _currView.get(); }
    engine::Node* getViewNode() const { return _viewNode; }
    bool getIsMenuShown() const { return _isMenuShown; }
    bool getIsFirstBottomEnd() const { return _isFirstBottomEnd; }
    engine::Node* getRoleManager() const { return _roleManager; }
    size_t getDataEventCount() const { return _dataEvents.size(); }

    // Play the opening slide; the home scene sets it to !fromBattle.
    bool isPlayOpen = true;

    // The history page of "btnBuildHistory" (a setting).
    static void setHistoryPageAddress(const std::string& address);
    static const std::string& getHistoryPageAddress();

    // The walkers' shared path on the map and the walkers (start point,
    // index of the first path point each walks to).
    static const std::vector<engine::Vec2>& walkPath();
    static const std::vector<std::pair<engine::Vec2, int>>& walkers();

    // A building button: its building code, the view it opens and its
    // analytics id; lockFirst buttons show a closed lock's notice even
    // while a view is open.
    struct BuildingButton {
        const char* node;
        int code;
        RkMainUIViewKind view;
        const char* analytics;
        bool lockFirst;
    };
    static const std::vector<BuildingButton>& buildingButtons();

private:
    void setUpMap();
    void bindEvent();
    void bindDataEvents();
    void releaseDataEvents();
    void loadData();
    void playOpen(float seconds);

    void onClickBuilding(const BuildingButton& button, engine::ui::TouchEventType type);
    void onClickFactory(engine::Ref* sender, engine::ui::TouchEventType type);
    void onClickBattle(engine::Ref* sender, engine::ui::TouchEventType type);
    void onClickTip(engine::Ref* sender, engine::ui::TouchEventType type);
    static void sendAnalytics(const char* id);

    bool openKind(RkMainUIViewKind kind, bool isShop = false);
    // The back bar out and view shown as the current view.
    void showView(RkViewBase* view, RkMainUIViewKind kind);
    void reopenFightMode();

    void playBottom(const std::string& clip);
    void playBottomRange(int start, int end);
    void takeBottomLock();
    void releaseBottomLock();
    bool topStandsAt(int a, int b) const;

    void onPeopleChange(engine::Ref* event);
    void onAmmosChange(engine::Ref* event);
    void onOilChange(engine::Ref* event);
    void onMedalChange(engine::Ref* event);
    void onDiamondChange(engine::Ref* event);
    void onResChange(engine::Ref* event);
    void onLevelChange(engine::Ref* event);
    void onNameChange(engine::Ref* event);
    void onActivityGiftChange(engine::Ref* event);
    void onPrivilegeGiftChange(engine::Ref* event);
    void onSignInChange(engine::Ref* event);
    void onBuildingLevelChange(engine::Ref* event);
    void onBuildingStateChange(engine::Ref* event);
    void onArmyListChange(engine::Ref* event);
    void showCounter(const std::string& node, engine::Ref* event, int fallback);
    void setMark(const std::string& node, bool shown);

    engine::RefPtr<engine::Timeline> _topTimeline;
    engine::RefPtr<engine::Timeline> _bottomTimeline;
    engine::RefPtr<RkViewBase> _currView;
    engine::Node* _viewNode = nullptr;
    bool _isMenuShown = false;
    bool _isFirstBottomEnd = true;
    std::vector<std::pair<RkEventHandlerBase*, RkEvent*>> _dataEvents;
    engine::Node* _roleManager = nullptr;
    bool _walkersAsked = false;
    RkScreenReply _reply;
    engine::RefPtr<RkWidgetPromptTip> _tip;
    bool _bottomLockHeld = false;
    // The counters whose rolling display this screen attached.
    std::vector<RkDataPropertyTemplate<int>*> _rolling;
};
