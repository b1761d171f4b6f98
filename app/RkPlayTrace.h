#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Ref.h"

class RequestLog;
class RkEvent;
class RkInductionItem;
class RkNetWorkScene;
class RkScenarioItem;
namespace engine {
class Node;
}

// The readable account of a headless run, one line per thing that
// happened, stamped with the game time:
//   [   2.03s] scene RkStartScene
//   [   2.03s] open LayerViewLogin.csb (RkViewLogin)
//   [   3.10s] request 160002 register.do id=pilot_1234
//   [   3.10s] reply 160002
//   [   5.00s] notice "User names have 6 to 15 letters, digits or underscores"
//   [   7.20s] page 2001 Create a legion
//   [ 412.50s] battle won BATTLE_01_03 (3 stars)
//   [   6.10s] tutorial step 1 points at MainUI/btnBattle
//   [   6.90s] tutorial step 1 done
//   [   7.70s] story 1001
// It is polled once per frame and looks at the scene tree, the notice list
// and the replies of the current network scene; requests are read from the
// in-process server's log when there is one. Passwords, password hashes
// and signatures are never printed.
class RkPlayTrace : public engine::Ref {
public:
    // out may be null: nothing is printed, but everything is still counted.
    explicit RkPlayTrace(std::FILE* out);
    ~RkPlayTrace() override;

    void setRequestLog(const RequestLog* log) { _requests = log; }

    // Once per frame, after the frame.
    void poll();
    // A line of its own, stamped like the others.
    void line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The player's numbers and buildings from the player record.
    void report();
    // Drops the reply subscription (before the scenes go away).
    void detach();

    // Good replies seen, by message type.
    int repliesOf(int type) const;
    // Every notice text shown so far, oldest first.
    const std::vector<std::string>& notices() const { return _notices; }
    // The class name of a node, without namespace decoration.
    static std::string className(const engine::Node* node);

    void onReply(engine::Ref* event);

private:
    void pollScenes();
    void pollScreens();
    void pollNotices();
    void pollPages();
    void pollRequests();
    void pollSubscription();
    void pollBattleResult();
    // The step a tutorial pointer shows, the steps done and the story
    // scenes shown (RkPlayTraceTutorial.cpp).
    void pollTutorial();

    std::FILE* _out;
    const RequestLog* _requests = nullptr;
    size_t _requestsSeen = 0;
    const engine::Node* _running = nullptr;
    const engine::Node* _incoming = nullptr;
    // Screens on the scenes, with the layout file each was opened with.
    std::map<const engine::Node*, std::string> _screens;
    std::set<const engine::Node*> _noticeItems;
    std::vector<std::string> _notices;
    size_t _pagesSeen = 0;
    // The result panel whose outcome has been printed.
    const engine::Node* _resultShown = nullptr;
    std::map<int, int> _replies;
    const RkInductionItem* _pointedStep = nullptr;
    const RkScenarioItem* _storyShown = nullptr;
    // The player record whose done steps are known, and those steps.
    const void* _tutorialRecord = nullptr;
    std::set<int> _stepsDone;
    RkNetWorkScene* _replyScene = nullptr;
    RkEvent* _replyHandle = nullptr;
};
