#pragma once

#include <functional>
#include <map>
#include <string>

class RkUILayout;

// The tutorial's registry of the screens that are open, by UI name, so a
// tutorial step can point at a widget inside a screen. Screens register
// through RkUILayout::addInductionUI/removeInductionUI, and removeUI takes
// out the entry of the layout's name, whichever screen it holds. A dying
// layout leaves through forgetUI instead, which takes out only the entries
// that hold that layout (under any name it had), so an entry never outlives
// its screen and an older screen of the same name never drops a newer one.
//
// The step and story-scene checks belong to the tutorial data, which plugs
// them in with setInductionCheck/setScenarioCheck; until then a check does
// nothing.
class RkInductionData {
public:
    static RkInductionData* getRkInductionData();

    void addUI(RkUILayout* layout);
    void removeUI(RkUILayout* layout);
    void forgetUI(const RkUILayout* layout);
    bool existsUI(const std::string& name) const;
    RkUILayout* getUI(const std::string& name) const;
    size_t getUICount() const { return _mapUI.size(); }
    void enableCurrAllInductionUI(bool flag);

    void checkInductions();
    void checkScenarios();

    using Check = std::function<void()>;
    void setInductionCheck(Check check) { _inductionCheck = std::move(check); }
    void setScenarioCheck(Check check) { _scenarioCheck = std::move(check); }

private:
    using UIMap = std::map<std::string, RkUILayout*>;
    RkInductionData() = default;
    // Takes one entry out, with the registry's log lines.
    UIMap::iterator eraseEntry(UIMap::iterator entry);

    UIMap _mapUI;
    Check _inductionCheck;
    Check _scenarioCheck;
};
