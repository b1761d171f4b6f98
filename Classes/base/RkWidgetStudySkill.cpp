/*
 * Lets the player pick a skill for a unit, confirm it and pay for it. loadSkill builds the grid, a
 * tap on a cell opens a prompt, its OK leads to a price check and then to a network request.
 * Nothing is added or charged at that point: the skill and the price are booked only when the
 * reply comes back, after which the study-done event is raised. Loading the layout does not fill
 * the grid, and unit should be set before loadSkill so that skills it already knows are left out.
 */
#include "Classes/base/RkWidgetStudySkill.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkSkillRules.h"
#include "Classes/base/RkWidgetSkillStudyItem2.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkQuickShop.h"
#include "Classes/framework/RkWidgetSecInfoPrompt.h"
#include "engine/Log.h"
#include "engine/ui/ScrollView.h"

namespace {

// The skill row named exactly name; a reply's name is never matched by prefix.
RkSkillTemplate* skillNamed(const std::string& name) {
    for (RkSkillTemplate* row : RkSkillData::getRkSkillData()->getSkills().getRows()) {
        if (row->name.getString() == name) return row;
    }
    return nullptr;
}

}  // namespace

RkWidgetStudySkill* RkWidgetStudySkill::create() {
    return engine::createWithInit<RkWidgetStudySkill>();
}

RkWidgetStudySkill::RkWidgetStudySkill() {
    setJsonName("LayerStudySkill.csb");
    setUIName("SkillStudy");
    // Subscribed from construction on, before a request can be sent; cleanup drops it, and a reply
    // that arrives later is no longer handled by this panel.
    _reply.subscribe(this, &RkWidgetStudySkill::onNetCallEvent);
}

RkWidgetStudySkill::~RkWidgetStudySkill() {
    // Undoes the addInductionUI made when the layout was loaded, so that no pointer to a destroyed
    // panel stays registered.
    removeInductionUI(this);
}

void RkWidgetStudySkill::cleanup() {
    _reply.drop();
    RkUILayout::cleanup();
}

void RkWidgetStudySkill::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    addInductionUI(this);
}

// Appends to out without clearing it, so callers pass an empty vector. A skill has to be
// studyable, unlocked for the player and not yet known to the unit; with no unit set, the last
// test is skipped.
void RkWidgetStudySkill::getUnlockSkills(std::vector<RkSkillTemplate*>& out) const {
    RkUserData* user = RkUserData::getRkUserData();
    RkUserSoldierBase* learner = unit.get();
    std::vector<RkSkillTemplate*> studyable;
    RkSkillData::getRkSkillData()->getCanStudySkills(studyable);
    for (RkSkillTemplate* skill : studyable) {
        if (!user->isUnlock(skill->lock_id.get())) continue;
        if (learner && learner->isHaveSkill(skill->name.getString())) continue;
        out.push_back(skill);
    }
}

void RkWidgetStudySkill::loadSkill() {
    auto* view = findWidget<engine::ui::ScrollView>("svSkill");
    if (!view) return;
    // The selection points at a cell of the old grid, so it is cleared before those cells are
    // removed. Otherwise the next tap would call setSelect on a cell that is gone.
    selectedItem.set(nullptr);
    view->removeAllChildren();
    std::vector<RkSkillTemplate*> skills;
    getUnlockSkills(skills);
    const int n = static_cast<int>(skills.size());
    const RkSkillRules::Grid grid =
        RkSkillRules::layOutGrid(*view, n, kMinCells, kColumns, kCellWidth, kCellHeight, kRowGap);
    for (int i = 0; i < grid.cells; ++i) {
        RkWidgetSkillStudyItem2* item = RkWidgetSkillStudyItem2::create();
        // With 3 skills and 20 cells, cells 0 to 2 get a skill, a listener and a name, and cells 3
        // to 19 stay blank and ignore taps as far as this panel goes.
        if (i < n) {
            item->skill.set(skills[i]);
            item->getClickEventSource().addEvent(this, &RkWidgetStudySkill::onClickSkillEvent);
            item->setName("skillStudyItem_" + skills[i]->name.getString());
        }
        item->loadJsonWithUI();
        item->setPosition(grid.cellPosition(i));
        view->addChild(item);
    }
}

void RkWidgetStudySkill::onClickSkillEvent(engine::Ref* event) {
    auto* click = dynamic_cast<RkAutoDataEvent<RkWidgetSkillStudyItem2*>*>(event);
    RkWidgetSkillStudyItem2* item = click ? click->getValue() : nullptr;
    if (!item || !item->getSkillTemplate()) return;
    // The old cell is unmarked before the new one is marked, so tapping the selected cell again
    // leaves it marked.
    if (selectedItem.get()) selectedItem.get()->setSelect(false);
    selectedItem.set(item);
    item->setSelect(true);

    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    RkWidgetSecInfoPrompt* prompt = RkWidgetSecInfoPrompt::create(RkSecInfoPromptTypeModal);
    // Without a scene or a prompt the cell stays selected, but no study can be started from it.
    if (!scene || !prompt) return;
    prompt->loadJsonWithUI();
    prompt->setContent(RkConfigData::getRkConfigData()->getStringForDesc(
        item->getSkillTemplate()->name.getString()));
    prompt->getOKEventSource().addEvent(this, &RkWidgetStudySkill::onStudySkillEvent);
    scene->addChild(prompt);
}

// Runs when the prompt is confirmed. The skill is taken from selectedItem at that moment, not from
// the tap that opened the prompt, so the selection and the unit are tested again.
void RkWidgetStudySkill::onStudySkillEvent(engine::Ref* /*event*/) {
    RkWidgetSkillStudyItem2* item = selectedItem.get();
    RkSkillTemplate* skill = item ? item->getSkillTemplate() : nullptr;
    RkUserSoldierBase* learner = unit.get();
    if (!skill || !learner) return;
    if (learner->isHaveSkill(skill->name.getString())) {
        RkScreenReply::showNotice("ALREADY_HAVE", true);
        return;
    }
    std::vector<int> missing;
    // canConsumeAll only checks and fills missing with what is short; the price itself is taken
    // when the reply arrives. If something is short, the quick shop opens for those items and a
    // notice is shown.
    if (RkConsumeItem::canConsumeAll(skill->shopping, missing, 1.0f)) {
        netStudySkill();
        return;
    }
    RkQuickShop::show(missing);
    RkScreenReply::showNotice("MSG_STUDY_SKILL_NO_CONSUME", true);
}

void RkWidgetStudySkill::netStudySkill() {
    RkWidgetSkillStudyItem2* item = selectedItem.get();
    RkUserSoldierBase* learner = unit.get();
    // Can be called without going through the prompt, so it makes its own null checks and sends
    // nothing if one fails.
    if (!item || !item->getSkillTemplate() || !learner) return;
    netStudySkill(RkSkillRules::unitKind(learner), learner->name.getString(),
                  item->getSkillTemplate()->name.getString());
}

void RkWidgetStudySkill::netStudySkill(const std::string& kind, const std::string& unitName,
                                       const std::string& skillName) {
    RkJsonData json;
    // The key "name" carries the kind of unit, while the unit's own name goes under "super_name".
    // The reply uses other keys for the same values: "soldier_type", "soldier_id" and
    // "skill_name".
    json.add("name", kind);
    json.add("super_name", unitName);
    json.add("skillName", skillName);
    RkNetWorkScene::sendGameMessageAndWait(json, kStudyType);
}

void RkWidgetStudySkill::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    // Messages that readOwnReply does not accept as a reply to kStudyType end here.
    if (RkScreenReply::readOwnReply(event, {kStudyType}, value)) onNetCallStuySkillEvent(value);
}

void RkWidgetStudySkill::onNetCallStuySkillEvent(const rapidjson::Value& value) {
    const std::string kind = RkNetWorkScene::getReplyText(value, "soldier_type");
    const std::string unitName = RkNetWorkScene::getReplyText(value, "soldier_id");
    const std::string skillName = RkNetWorkScene::getReplyText(value, "skill_name");
    // The unit and the skill are looked up from the reply, not from unit and selectedItem, because
    // the panel may show another unit or selection by the time it arrives.
    RkUserSoldierBase* learner = RkSkillRules::findUnit(kind, unitName);
    RkSkillTemplate* skill = skillNamed(skillName);
    if (!learner || !skill) {
        engine::log("skill study: the reply names no known unit or skill (%s \"%s\", \"%s\")",
                    kind.c_str(), unitName.c_str(), skillName.c_str());
        return;
    }
    // A reply that comes twice stops here, before the price is taken a second time.
    if (learner->isHaveSkill(skillName)) {
        engine::log("skill study: %s already knows %s", unitName.c_str(), skillName.c_str());
        return;
    }
    learner->addSkill(
        RkUserSkill::createRkUserSkill(skillName, 1, learner->skills.getXmlElement()));
    // The same price list and factor as in onStudySkillEvent, so what is taken is what was checked
    // there.
    RkConsumeItem::consumeAll(skill->shopping, 1.0f);
    RkJniHelper::getHelper()->GameEvent("skill_study",
                                        "soldierId:" + unitName + ",skillId:" + skillName);
    // Raised last, so listeners already see the new skill and the reduced stock. The grid is not
    // rebuilt here; the learned skill stays in it until loadSkill runs again.
    RkAutoDataEvent<RkSkillTemplate*> done(skill);
    _studyDoneEvents.raiseEvent(&done);
}
