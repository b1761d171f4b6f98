/*
 * Loads the tutorial steps and story scenes, keeps the registry of open screens, and decides which
 * step or scene runs next. Data is read on first use through ensureLoaded, and each check walks
 * the rows in file order and starts the first one that can run. The actions then come back through
 * openPointer and openStory to callbacks that the overlay and dialog code install. Until
 * installChecks has run, or other checks are set, checkInductions and checkScenarios do nothing.
 */
#include "Classes/tutorial/RkInductionData.h"

#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/tutorial/RkInductionDo.h"
#include "Classes/tutorial/RkInductionUnlockItem.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"

namespace {

// A child of node (not node itself) named name, depth-first.
engine::Node* findInside(engine::Node* node, const std::string& name) {
    // Starting from the children means a node never matches its own name, so a path with
    // "list/list" needs a second "list" inside the first.
    for (engine::Node* child : node->children()) {
        if (engine::Node* hit = RkUILayout::findInChildByName(child, name)) return hit;
    }
    return nullptr;
}

// Before the login there is no player record, and the tutorial is off;
// the checks never make the store themselves.
bool settingOn(const char* name) {
    RkUserData* user = RkUserData::peekRkUserData();
    // Any value other than 0 counts as on.
    return user && user->getConfigData(name) != 0;
}

}  // namespace

RkInductionData::RkInductionData() {
    setFilePath(RkString(kFilePath));
}

RkInductionData* RkInductionData::getRkInductionData() {
    // Made on the first call and never deleted, so the pointer stays good until the process ends.
    static RkInductionData* data = new RkInductionData();
    return data;
}

bool RkInductionData::init() {
    _vecInductionItem.loadChilds(findChildByTag("inductions"));
    _vecScenarioItem.loadChilds(findChildByTag("scenarios"));
    return true;
}

bool RkInductionData::loadInductionFile(const std::string& path) {
    // Set before the read, and also when it fails, so a broken file is not parsed again on every
    // access.
    _loaded = true;
    const bool parsed = loadData(path);
    // With no root, init binds empty lists instead of leaving the rows of the document loaded
    // before.
    if (!parsed) setXmlRoot(nullptr);
    init();
    // Rows of the documents replaced are gone with init's rebinding.
    releaseReplacedDocuments();
    return parsed;
}

void RkInductionData::resetTutorialData() {
    // Only the data and the openers are reset. The screen registry and the installed checks stay
    // as they are.
    _vecInductionItem.clear();
    _vecScenarioItem.clear();
    _recordIndex.clear();
    _loaded = false;
    _pointerOpener = nullptr;
    _storyOpener = nullptr;
}

void RkInductionData::ensureLoaded() {
    if (!_loaded) loadInductionFile(kFilePath);
}

const RkVectorDataTemplate<RkInductionItem>& RkInductionData::getInductionItems() {
    ensureLoaded();
    return _vecInductionItem;
}

const RkVectorDataTemplate<RkScenarioItem>& RkInductionData::getScenarioItems() {
    ensureLoaded();
    return _vecScenarioItem;
}

RkInductionItem* RkInductionData::getInductionItem(int id) {
    return getInductionItems().getById(id);
}

RkScenarioItem* RkInductionData::getScenarioItem(int id) {
    return getScenarioItems().getById(id);
}

void RkInductionData::indexRecords(const std::vector<RkUserStateBase*>& rows) {
    // The index is rebuilt whole, which also drops pointers to rows that are gone. As emplace
    // keeps the first entry for a key, the earliest row of an id wins: rows with ids 7, 9, 7 give
    // 7 at index 0 and 9 at index 1.
    _recordIndex.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        _recordIndex.emplace(rows[i]->id.get(), RecordSlot{rows[i], i});
    }
}

RkUserStateBase* RkInductionData::getInductionRecord(int id, bool create) {
    RkUserData* user = RkUserData::peekRkUserData();
    if (!user) return nullptr;
    // Held by reference, so a row that the creation below appends shows up in rows at once.
    const std::vector<RkUserStateBase*>& rows = user->induction.getRows();
    // The stored pointer is only trusted once it compares equal to a live
    // row of the list, so records dropped or lists bound anew are never read.
    auto valid = [&rows, id](const RecordSlot& slot) {
        // The order of the tests matters: the range first, then the pointer against the live row,
        // and only then is the record read for its id. Reading the id earlier could touch a freed
        // record.
        return slot.index < rows.size() && rows[slot.index] == slot.record &&
               slot.record->id.get() == id;
    };
    auto found = _recordIndex.find(id);
    if (found != _recordIndex.end() && valid(found->second)) return found->second.record;
    // A missing or outdated slot costs one pass over the list; later lookups of the same id use
    // the index until the list changes.
    indexRecords(rows);
    found = _recordIndex.find(id);
    if (found != _recordIndex.end()) return found->second.record;
    if (!create) return nullptr;
    RkUserStateBase* record = RkUserStateBase::createRkUserInductionState(0, id);
    // The new record is indexed only if it really is the last row. With four rows before, it sits
    // at index 4. Otherwise the next call rebuilds the index and looks for it there.
    if (record && !rows.empty() && rows.back() == record)
        _recordIndex.emplace(id, RecordSlot{record, rows.size() - 1});
    return record;
}

void RkInductionData::addUI(RkUILayout* layout) {
    if (!layout) {
        return;
    }
    const std::string name = layout->getUIName().getString();
    // A later screen of the same name replaces the earlier entry.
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
    // Copied because the erase destroys the key, and the second log line still needs it.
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
        // Compares pointers only and never reads the layout, so this also works while the layout
        // is being destroyed. The iterator comes from eraseEntry after a removal, as the erased
        // one is no longer valid.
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
        // Entries are never null, since addUI turns a null layout away.
        entry.second->setIsEnableInductionUI(flag);
    }
}

engine::Node* RkInductionData::queryInductionNode(const std::string& path) const {
    // The split drops a trailing empty piece, which names no node.
    if (path.empty() || path.back() == '/') return nullptr;
    const std::vector<std::string> pieces = RkString::getStringsKeepingShort(path, "/");
    if (pieces.size() < 2) return nullptr;
    RkUILayout* screen = getUI(pieces[0]);
    // A screen whose tutorial flag is off counts as missing, so steps that point into it wait.
    if (!screen || !screen->getIsEnableInductionUI()) return nullptr;
    engine::Node* node = screen;
    // For "Home/panel/btnGo" the screen is "Home", "panel" is looked up inside it and "btnGo"
    // inside that panel. The loop ends with null at the first piece not found, and an empty piece
    // also gives null.
    for (size_t i = 1; i < pieces.size() && node; ++i) {
        node = pieces[i].empty() ? nullptr : findInside(node, pieces[i]);
    }
    return node;
}

void RkInductionData::checkInductions() {
    if (_inductionCheck) {
        _inductionCheck();
    }
}

bool RkInductionData::checkScenarios() {
    // A check returns nothing, so its result comes back through this flag. It is cleared first to
    // forget the last run, and an installed check that does not go through runScenarioCheck gives
    // false.
    _scenarioStarted = false;
    if (_scenarioCheck) {
        _scenarioCheck();
    }
    return _scenarioStarted;
}

void RkInductionData::installChecks() {
    // Capturing this is fine, as the one instance is never deleted.
    setInductionCheck([this] { runInductionCheck(); });
    setScenarioCheck([this] { runScenarioCheck(); });
}

void RkInductionData::runInductionCheck() {
    if (!settingOn("induction")) return;
    const RkVectorDataTemplate<RkInductionItem>& steps = getInductionItems();
    for (RkInductionItem* step : steps.getRows()) {
        // A step that cannot run now, or whose target is not on screen, is passed over rather than
        // waited for, so a later step in the file may start before it.
        if (!step->canDoInduction()) continue;
        if (!step->getDo()->isStepAction()) {
            // Started, it would do nothing and hold back every later step.
            engine::log("induction %d: no step action of type %d", step->id.get(),
                        step->getDo()->type.get());
            continue;
        }
        const std::string path = step->getTargetPath();
        engine::Node* target = queryInductionNode(path);
        if (!target) continue;
        if (step->getDo()->type.get() == RkInductionDo::kPointer &&
            !dynamic_cast<engine::ui::Widget*>(target)) {
            // A pointer on a plain node could never be pressed to finish.
            engine::log("induction %d: target %s is not a widget", step->id.get(), path.c_str());
            continue;
        }
        engine::log("do vecInductionItem size:%d, id:%d, currUIName:%s",
                    static_cast<int>(steps.size()), step->id.get(), path.c_str());
        step->doInduction(target);
        // One step is started per check. RkInductionDo runs the check again itself after a move
        // step, so moves in a row follow one another without further calls.
        return;
    }
}

bool RkInductionData::runScenarioCheck() {
    if (!settingOn("scenario")) return false;
    for (RkScenarioItem* scene : getScenarioItems().getRows()) {
        if (!scene->canDoScenario()) continue;
        if (!scene->getDo()->isSceneAction()) {
            // Nothing would show it, yet it would count as started each time.
            engine::log("scenario %d: no scene action of type %d", scene->id.get(),
                        scene->getDo()->type.get());
            continue;
        }
        // Set before the scene plays. A notice scene finishes within RkInductionDo::doScenario and
        // still counts as started.
        _scenarioStarted = true;
        scene->doScenario();
        return true;
    }
    return false;
}

void RkInductionData::clearScenarios() {
    if (!settingOn("scenario")) return;
    for (RkScenarioItem* scene : getScenarioItems().getRows()) {
        // Scenes that play once keep their record, so they do not come back.
        if (scene->can_repeat.get() == 0) continue;
        // The record goes back to not done rather than out of the list: a
        // dropped row would leave its element in the player file, and the
        // next test would add another one for the same id.
        if (RkUserStateBase* record = getInductionRecord(scene->id.get(), false))
            record->state.set(0);
    }
}

void RkInductionData::setPointerOpener(PointerOpener opener) {
    getRkInductionData()->_pointerOpener = std::move(opener);
}

void RkInductionData::setStoryOpener(StoryOpener opener) {
    getRkInductionData()->_storyOpener = std::move(opener);
}

void RkInductionData::openPointer(RkInductionItem* step, engine::Node* target) {
    const PointerOpener& opener = getRkInductionData()->_pointerOpener;
    // An unset opener is a normal state, for instance after resetTutorialData, and calling an
    // empty std::function would throw.
    if (!opener) {
        engine::log("induction %d: no pointer overlay to open", step ? step->id.get() : 0);
        return;
    }
    opener(step, target);
}

void RkInductionData::openStory(RkScenarioItem* scene) {
    const StoryOpener& opener = getRkInductionData()->_storyOpener;
    if (!opener) {
        engine::log("scenario %d: no story dialog to open", scene ? scene->id.get() : 0);
        return;
    }
    opener(scene);
}

void RkInductionData::reportCompleted(int id) {
    // Only sends the message; the player's local record is not changed here.
    RkJsonData json;
    json.add("lock_id", id);
    RkNetWorkScene::sendGameMessage(json, kCompletedType);
}
