// The political department's takes and level-ups: the checks before
// 130001, the requests and how their replies change the player's record.
#include <algorithm>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkDialogSuperLevelUp.h"
#include "Classes/base/RkViewPoliticalDept.h"
#include "Classes/base/RkWidgetMedalHitEffect.h"
#include "Classes/base/RkWidgetSoldierSimpleInfoItem.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkConsumeLadder.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserJson.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/framework/RkQuickShop.h"
#include "engine/Log.h"

namespace {

// Module state of an item the player has obtained.
constexpr int kObtainedState = 2;

// Empties a skill list; each row's element leaves the player document with
// it, so the saved file holds no skill the unit no longer has.
void clearSkills(RkVectorDataTemplate<RkUserSkill>& list) {
    // Rows go from the back until none is left. The element pointer is read before the row is
    // removed, so the row itself is not touched after it has left the list.
    while (list.size() > 0) {
        RkUserSkill* row = list.at(list.size() - 1);
        tinyxml2::XMLElement* element = row->getXmlRoot();
        list.remove(row);
        if (element) element->GetDocument()->DeleteNode(element);
    }
}

// Appends a skill entry {"name", "level"} of a reply to a unit's list.
void addSkill(RkVectorDataTemplate<RkUserSkill>& list, const rapidjson::Value& entry) {
    // The list's own XML element is handed over as well, which ties the new skill to the place in
    // the player document that clearSkills later empties.
    RkUserSkill* skill = RkUserSkill::createRkUserSkill(
        RkUserJson::text(entry, "name"), RkUserJson::integer(entry, "level"), list.getXmlElement());
    if (skill) list.add(skill);
}

// Reuses the state already kept for this lock id and creates one only if there is none, so marking
// the same item twice leaves one entry.
void markObtained(int lockId) {
    RkUserData* user = RkUserData::getRkUserData();
    if (RkUserStateBase* state = user->getModuelStateById(lockId)) {
        state->state.set(kObtainedState);
    } else {
        RkUserStateBase::createRkUserModuelState(kObtainedState, lockId);
    }
}

}  // namespace

// Returns the first row, in table order, whose level text begins with the digits of n, so the
// order of the rows counts where levels share leading digits. Null means no row fits, and callers
// must check for it.
RkConsumeLadder* RkViewPoliticalDept::ladderRow(const RkVectorDataTemplate<RkConsumeLadder>& ladder,
                                                int n) {
    const std::string wanted = std::to_string(n);
    for (RkConsumeLadder* row : ladder.getRows()) {
        if (RkUtility::stringStartWith(row->level.getString(), wanted)) return row;
    }
    return nullptr;
}

// Turns the takes already made into the number of the next ladder row. Without a maximum the last
// row repeats: taken 4 with 3 rows gives min(5, 3) = 3. With a maximum, 0 means no take is left:
// for maxLevel 5, taken 3 gives 4, but taken 4 gives 5, which reaches the maximum and becomes 0.
int RkViewPoliticalDept::takeRowNumber(int taken, int maxLevel, int rows) {
    const int n = taken + 1;
    if (maxLevel == 0) return std::min(n, rows);
    return n >= maxLevel ? 0 : n;
}

// Gathers the rows and limits of one kind of take. The rows member points into the shared table
// instead of copying it. selectSoldier and applyTake both read it, so the check and the charge
// follow the same limits.
RkViewPoliticalDept::Ladder RkViewPoliticalDept::ladderOf(bool advanced) {
    RkSuperData* table = RkSuperData::getRkSuperData();
    Ladder ladder;
    ladder.rows = advanced ? &table->getTakeConsumeAdvanced() : &table->getTakeConsume();
    ladder.maxLevel = advanced ? table->advanced_max_level.get() : table->take_max_level.get();
    ladder.maxFree =
        advanced ? table->advanced_max_free_count.get() : table->take_max_free_count.get();
    return ladder;
}

void RkViewPoliticalDept::selectExcellentSoldier() {
    selectSoldier(false);
}

void RkViewPoliticalDept::selectAdvancedSoldier() {
    selectSoldier(true);
}

// Runs the checks from general to specific and sends the request only when all have passed.
// Nothing in the player's record changes here; the price is taken and the counter raised in
// applyTake, once the reply is in.
void RkViewPoliticalDept::selectSoldier(bool advanced) {
    if (dialogOpen.get()) return;
    RkJniHelper::getHelper()->GameEvent(advanced ? "button_100045" : "button_100044", "click:1");
    RkUserData* user = RkUserData::getRkUserData();
    const auto& supers = RkSuperData::getRkSuperData()->getSupers();
    // This has to come before the people check, which reads the first hero of the table.
    if (supers.size() == 0) {
        engine::log("political department: the hero table has no heroes; no take");
        RkScreenReply::showNotice("TAKE_NOT_COUNT", true);
        return;
    }
    // Which hero comes is known only from the reply, so the first hero's need for people stands
    // for all of them.
    if (user->getRemainPeopleCount() < supers.at(0)->peoples.get()) {
        RkScreenReply::showNotice("MSG_TAKE_PEOPLE_LACK", true);
        return;
    }
    if (user->getRemainCanGetSuperCount() <= 0) {
        RkScreenReply::showNotice("MSG_TAKE_SUPER_LACK", true);
        return;
    }
    const int taken =
        advanced ? user->curr_super_take_level_adv.get() : user->curr_super_take_level.get();
    const Ladder ladder = ladderOf(advanced);
    const int n = takeRowNumber(taken, ladder.maxLevel, static_cast<int>(ladder.rows->size()));
    // A 0 means the maximum is reached only when there is a maximum. An unlimited but empty ladder
    // also gives 0, and that case goes on to the row lookup, which finds nothing and logs it.
    if (ladder.maxLevel != 0 && n == 0) {
        RkScreenReply::showNotice("TAKE_NOT_COUNT", true);
        return;
    }
    if (!advanced) engine::log("take level:%d", n);
    // The row is required even for a free take, because this check comes before the free count is
    // looked at.
    RkConsumeLadder* row = ladderRow(*ladder.rows, n);
    if (!row) {
        engine::log("political department: no take ladder row for take %d; no take", n);
        RkScreenReply::showNotice("TAKE_NOT_COUNT", true);
        return;
    }
    std::vector<int> missing;
    // Free takes skip the cost check altogether. With maxFree 3, the takes made at taken 0, 1 and
    // 2 are free and the one at 3 must be affordable.
    if (taken < ladder.maxFree || RkConsumeItem::canConsumeAll(row->consumes, missing, 1.0f)) {
        netSelectSuper(advanced ? 1 : 0);
        return;
    }
    // Reached only after canConsumeAll has returned false; the notice below names the first
    // missing type, so that call must have listed at least one.
    RkQuickShop::show(missing);
    RkConfigData* texts = RkConfigData::getRkConfigData();
    const std::string format = texts->getString("TAKE_NOT_CONDTION_FORMAT");
    RkScreenReply::showNotice(
        RkString::FormatString(format.c_str(), texts->getGameObjectTypeString(missing[0]).c_str()),
        false);
}

// The kind travels under the key "name": 0 for an excellent take, 1 for an advanced one. The reply
// carries it back as text in "super_type".
void RkViewPoliticalDept::netSelectSuper(int kind) {
    RkJsonData json;
    json.add("name", kind);
    RkNetWorkScene::sendGameMessageAndWait(json, kTakeType);
}

void RkViewPoliticalDept::netSuperLevelUp() {
    RkUserSuper* hero = selectedSuper.get();
    if (!hero) return;
    RkJsonData json;
    json.add("name", hero->name.getString());
    RkNetWorkScene::sendGameMessageAndWait(json, kLevelUpType);
}

// Replies of other message types are dropped by readOwnReply. A level-up is passed on first; a
// take is then split by its "super_type", and a value other than "0" or "1" changes nothing.
void RkViewPoliticalDept::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    int type = 0;
    if (!RkScreenReply::readOwnReply(event, {kTakeType, kLevelUpType}, value, &type)) return;
    if (type == kLevelUpType) {
        onNetCallSuperLevelUpEvent(value);
        return;
    }
    const std::string kind = RkUserJson::text(value, "super_type");
    if (kind == "0") {
        onNetCallSelectExcellentSuperEvent(value);
    } else if (kind == "1") {
        onNetCallSelectAdvancedSuperEvent(value);
    }
}

void RkViewPoliticalDept::onNetCallSelectExcellentSuperEvent(const rapidjson::Value& value) {
    applyTake(value, false);
}

void RkViewPoliticalDept::onNetCallSelectAdvancedSuperEvent(const rapidjson::Value& value) {
    applyTake(value, true);
}

// Books a take in the player's record: price, hero, balance, skills and counter, and only then the
// refresh of the screen. An unknown hero title stops just the hero; the other steps still run.
void RkViewPoliticalDept::applyTake(const rapidjson::Value& value, bool advanced) {
    RkUserData* user = RkUserData::getRkUserData();
    const std::string title = RkUserJson::text(value, "title");
    const std::string name = RkUserJson::text(value, "name");
    const std::string head = RkAssetName::imageOr(RkUserJson::text(value, "HeadImg"),
                                                  RkWidgetSoldierSimpleInfoItem::kDefaultHead);
    // A reference, so the increment further down writes to the player's own counter for this kind
    // of take.
    RkDataPropertyTemplate<int>& taken =
        advanced ? user->curr_super_take_level_adv : user->curr_super_take_level;
    const Ladder ladder = ladderOf(advanced);
    // Uses the same limit as selectSoldier, so a free take costs nothing. The counter still has
    // its old value here: with maxFree 1 and taken 1, row 2 is charged.
    if (taken.get() >= ladder.maxFree) {
        const int n =
            takeRowNumber(taken.get(), ladder.maxLevel, static_cast<int>(ladder.rows->size()));
        if (RkConsumeLadder* row = ladderRow(*ladder.rows, n))
            RkConsumeItem::consumeAll(row->consumes, 1.0f);
    }

    RkSuperTemplate* heroTemplate = RkSuperData::getRkSuperData()->getSuper(title);
    RkUserSuper* hero =
        heroTemplate ? RkUserSuper::createRkUserSuper(heroTemplate, name, head) : nullptr;
    if (!hero)
        engine::log("political department: no hero template \"%s\"; no hero made", title.c_str());
    if (hero) {
        // The reply's values replace those from the template. Here "maxHp" fills hp and "hp" fills
        // curr_hp, unlike the level-up reply, where "hp" fills hp.
        if (const rapidjson::Value* values = RkUserJson::object(value, "superHero")) {
            hero->hp.set(RkUserJson::integer(*values, "maxHp"));
            hero->curr_hp.set(RkUserJson::integer(*values, "hp"));
            hero->att.set(RkUserJson::integer(*values, "att"));
        }
    }
    // The reply carries the balance as a total, so it is set and not added. Coming after
    // consumeAll, it has the last word on this currency.
    if (advanced) {
        user->diamond.set(RkUserJson::integer(value, "diamond"));
    } else {
        user->medal.set(RkUserJson::integer(value, "medal"));
    }
    if (const rapidjson::Value* skills = RkUserJson::array(value, "skList")) {
        for (const rapidjson::Value& entry : skills->GetArray()) {
            const std::string skillName = RkUserJson::text(entry, "name");
            // A skill the template already gave the hero is not learned twice.
            if (hero && !hero->isHaveSkill(skillName)) addSkill(hero->skills, entry);
            // Runs for every skill in the reply that has a template, even if no hero was made or
            // the hero had the skill already.
            if (RkSkillTemplate* row = RkSkillData::getRkSkillData()->getSkill(skillName))
                markObtained(row->lock_id.get());
        }
    }
    // Raised only after the price was worked out, as the row depends on the old value. Free takes
    // count too.
    taken.set(taken.get() + 1);

    // The refresh comes last so that it reads the finished record.
    loadSuperSoldier();
    checkNewInfoForTakeSuper();
    checkIndcutions(false);
    if (advanced && heroTemplate && heroTemplate->getSuperType() == 1) {
        RkWidgetMedalHitEffect* effect = RkWidgetMedalHitEffect::create();
        effect->loadJsonWithUI();
        addChild(effect, 100);
    }
}

// Applies a level-up to the selected hero. Without a selection or without "sHero" in the reply, it
// returns before anything is changed.
void RkViewPoliticalDept::onNetCallSuperLevelUpEvent(const rapidjson::Value& value) {
    RkUserSuper* hero = selectedSuper.get();
    const rapidjson::Value* values = RkUserJson::object(value, "sHero");
    if (!hero || !values) return;
    hero->hp.set(RkUserJson::integer(*values, "hp"));
    hero->att.set(RkUserJson::integer(*values, "att"));
    hero->level.set(RkUserJson::integer(*values, "level"));
    // Both skill lists are emptied and refilled, so they end up holding what the reply lists; a
    // missing array leaves its list empty. Known skills sit inside "sHero", while those being
    // learned sit at the top level of the reply.
    clearSkills(hero->skills);
    if (const rapidjson::Value* skills = RkUserJson::array(*values, "super_skills")) {
        for (const rapidjson::Value& entry : skills->GetArray()) addSkill(hero->skills, entry);
    }
    clearSkills(hero->learning_skills);
    if (const rapidjson::Value* skills = RkUserJson::array(value, "skList")) {
        for (const rapidjson::Value& entry : skills->GetArray())
            addSkill(hero->learning_skills, entry);
    }
    showSuperSoldierInfo(hero);
    RkDialogSuperLevelUp* dialog = RkDialogSuperLevelUp::create();
    // The hero is set before the layout loads, so it is already there when the dialog fills its
    // widgets.
    dialog->super.set(hero);
    dialog->loadJsonWithUI();
    RkDialogBase::showDialog(dialog, this);
}
