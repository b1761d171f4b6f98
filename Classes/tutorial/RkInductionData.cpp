#include "Classes/tutorial/RkInductionData.h"

#include "Classes/framework/RkUILayout.h"
#include "engine/Log.h"

RkInductionData* RkInductionData::getRkInductionData() {
    static RkInductionData data;
    return &data;
}

void RkInductionData::addUI(RkUILayout* layout) {
    if (!layout) {
        return;
    }
    const std::string name = layout->getUIName().getString();
    _mapUI[name] = layout;
    engine::log("Add induction ui name:%s", name.c_str());
}

void RkInductionData::removeUI(RkUILayout* layout) {
    if (!layout) {
        return;
    }
    const std::string name = layout->getUIName().getString();
    auto it = _mapUI.find(name);
    if (it == _mapUI.end()) {
        return;
    }
    eraseEntry(it);
}

RkInductionData::UIMap::iterator RkInductionData::eraseEntry(UIMap::iterator entry) {
    const std::string name = entry->first;
    engine::log("removeUI name:%s, before _mapUI size:%d", name.c_str(),
                static_cast<int>(_mapUI.size()));
    UIMap::iterator next = _mapUI.erase(entry);
    engine::log("removeUI name:%s, after  _mapUI size:%d", name.c_str(),
                static_cast<int>(_mapUI.size()));
    return next;
}

void RkInductionData::forgetUI(const RkUILayout* layout) {
    for (auto it = _mapUI.begin(); it != _mapUI.end();) {
        it = it->second == layout ? eraseEntry(it) : std::next(it);
    }
}

bool RkInductionData::existsUI(const std::string& name) const {
    return _mapUI.count(name) != 0;
}

RkUILayout* RkInductionData::getUI(const std::string& name) const {
    auto it = _mapUI.find(name);
    return it == _mapUI.end() ? nullptr : it->second;
}

void RkInductionData::enableCurrAllInductionUI(bool flag) {
    for (auto& entry : _mapUI) {
        engine::log("enableCurrAllInductionUI pUI name:%s", entry.first.c_str());
        entry.second->setIsEnableInductionUI(flag);
    }
}

void RkInductionData::checkInductions() {
    if (_inductionCheck) {
        _inductionCheck();
    }
}

void RkInductionData::checkScenarios() {
    if (_scenarioCheck) {
        _scenarioCheck();
    }
}
