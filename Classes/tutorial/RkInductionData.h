#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/tutorial/RkInductionItem.h"
#include "Classes/tutorial/RkScenarioItem.h"

namespace engine {
class Node;
}
class RkUILayout;
class RkUserStateBase;

// The tutorial data of "xml/induction.xml": the steps ("inductions") and
// the story scenes ("scenarios"), in file order, read from the file's fixed
// path on first use (a synced copy in the writable directory is not read).
//
// It also keeps the registry of the screens that are open, by UI name, so a
// tutorial step can point at a widget inside a screen. Screens register
// through RkUILayout::addInductionUI/removeInductionUI, and removeUI takes
// out the entry of the layout's name, whichever screen it holds. A dying
// layout leaves through forgetUI instead, which takes out only the entries
// that hold that layout (under any name it had), so an entry never outlives
// its screen and an older screen of the same name never drops a newer one.
//
// checkInductions/checkScenarios run what setInductionCheck/setScenarioCheck
// installed (installChecks puts in the tutorial's own checks at start-up);
// until then a check does nothing.
class RkInductionData : public RkDataBase {
public:
    static constexpr const char* kFilePath = "xml/induction.xml";
    // The message that reports a step or scene done (reportCompleted).
    static constexpr int kCompletedType = 150003;

    static RkInductionData* getRkInductionData();

    // Binds the steps and scenes to the loaded document.
    bool init() override;
    // Reads path (the fixed file by default) and binds its rows; a file
    // that does not parse leaves no steps and no scenes.
    bool loadInductionFile(const std::string& path = kFilePath);
    // Drops the steps, scenes and both openers; the next use reads the file
    // again (a fresh game state in tests).
    void resetTutorialData();

    // The steps and scenes in file order (the file is read on first use).
    const RkVectorDataTemplate<RkInductionItem>& getInductionItems();
    const RkVectorDataTemplate<RkScenarioItem>& getScenarioItems();
    RkInductionItem* getInductionItem(int id);
    RkScenarioItem* getScenarioItem(int id);

    // The player's record of step or scene id (first of that id), created
    // with state 0 when missing and create is set; null when no player
    // record is loaded. Looked up through an index by id that is checked
    // against the live list on every use.
    RkUserStateBase* getInductionRecord(int id, bool create = true);

    // Registry.
    void addUI(RkUILayout* layout);
    void removeUI(RkUILayout* layout);
    void forgetUI(const RkUILayout* layout);
    bool existsUI(const std::string& name) const;
    RkUILayout* getUI(const std::string& name) const;
    size_t getUICount() const { return _mapUI.size(); }
    void enableCurrAllInductionUI(bool flag);
    // "Screen/child/..." : the first piece a registered screen whose
    // tutorial flag is on, each further piece found depth-first by exact
    // name inside the node before; null when fewer than two pieces or any
    // piece is missing.
    engine::Node* queryInductionNode(const std::string& path) const;

    // The installed checks. checkScenarios gives whether a scene started.
    void checkInductions();
    bool checkScenarios();

    using Check = std::function<void()>;
    void setInductionCheck(Check check) { _inductionCheck = std::move(check); }
    void setScenarioCheck(Check check) { _scenarioCheck = std::move(check); }
    // Installs runInductionCheck and runScenarioCheck as the two checks.
    void installChecks();

    // The tutorial's own checks. Steps: with the server setting "induction"
    // on, the first step in file order that may run and whose target
    // resolves is started. Scenes: with "scenario" on, the first scene that
    // may run is played; gives whether one was.
    void runInductionCheck();
    bool runScenarioCheck();
    // Sets the records of the repeatable scenes back to not done, so they
    // play again (the home scene runs it each time it loads).
    void clearScenarios();

    // Where the step and scene actions open their screens: the pointer
    // overlay on a step's target, the story dialog for a scene. Unset, the
    // action is logged and nothing opens.
    using PointerOpener = std::function<void(RkInductionItem* step, engine::Node* target)>;
    using StoryOpener = std::function<void(RkScenarioItem* scene)>;
    static void setPointerOpener(PointerOpener opener);
    static void setStoryOpener(StoryOpener opener);
    static void openPointer(RkInductionItem* step, engine::Node* target);
    static void openStory(RkScenarioItem* scene);

    // Tells the server that step or scene id is done: message 150003
    // {"lock_id": id}, the same from the pointer overlay and the story
    // dialog. No waiting indicator; the reply is not read.
    static void reportCompleted(int id);

private:
    using UIMap = std::map<std::string, RkUILayout*>;
    RkInductionData();
    // Takes one entry out, with the registry's log lines.
    UIMap::iterator eraseEntry(UIMap::iterator entry);
    void ensureLoaded();
    void indexRecords(const std::vector<RkUserStateBase*>& rows);

    UIMap _mapUI;
    Check _inductionCheck;
    Check _scenarioCheck;
    // Set by runScenarioCheck when it plays a scene, for checkScenarios.
    bool _scenarioStarted = false;
    PointerOpener _pointerOpener;
    StoryOpener _storyOpener;
    RkVectorDataTemplate<RkInductionItem> _vecInductionItem;
    RkVectorDataTemplate<RkScenarioItem> _vecScenarioItem;
    bool _loaded = false;
    // Where each id's record sat in the player's list when last indexed.
    struct RecordSlot {
        RkUserStateBase* record;
        size_t index;
    };
    std::unordered_map<int, RecordSlot> _recordIndex;
};
