/*
 * Runs the upgrade and speed-up of one building from widgets on an owner layout. show turns the
 * building's state into costs, time, countdown and button visibility. A press checks the building
 * locally, send posts the request and notes its type and building name, and onNetCallEvent acts
 * only on a reply that matches that note. The countdown's end event brings the building up to date
 * without a press. A change ends in refresh, and a speed-up or a countdown's end also in
 * celebrate.
 */
#include "Classes/base/RkBuildingUpgradeControls.h"

#include <vector>

#include "Classes/Utility/RkCountdownTimer.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkDialogBuildUpgradeConfirm.h"
#include "Classes/base/RkMainUILevelEffect.h"
#include "Classes/base/RkMainUIRoleManager.h"
#include "Classes/base/RkUnitDetail.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkQuickShop.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"

RkBuildingUpgradeControls::RkBuildingUpgradeControls(RkUILayout& owner, std::string upgradeLabel,
                                                     std::string upspeedLabel)
    : _owner(owner),
      _upgradeLabel(std::move(upgradeLabel)),
      _upspeedLabel(std::move(upspeedLabel)) {
    _reply.subscribe(this, &RkBuildingUpgradeControls::onNetCallEvent);
}

RkBuildingUpgradeControls::~RkBuildingUpgradeControls() {
    // The held dialog is not owned here, and its OK event would otherwise keep pointing at this
    // object.
    if (RkDialogBuildUpgradeConfirm* dialog = RkDialogBuildUpgradeConfirm::getHeldDialog())
        dialog->getOKEventSource().releaseEvent(this);
    releaseCountdown();
}

void RkBuildingUpgradeControls::releaseCountdown() {
    if (!_countdown) return;
    // Unhooked before the stop, so that nothing raised from then on reaches this object, even if
    // the timer lives on elsewhere.
    _countdown->getEndEvent().releaseEvent(this);
    _countdown->stop();
    _countdown = engine::RefPtr<RkCountdownTimer>();
}

void RkBuildingUpgradeControls::bindButtons() {
    _owner.bindButton("btnUpgrade", [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::Ended) onClickUpgrade();
    });
    _owner.bindButton("btnUpSpeed", [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::Ended) upspeedBuild();
    });
}

void RkBuildingUpgradeControls::show() {
    RkUserBuild* build = _build;
    if (!build) return;
    RkBuildingTemplate* row = build->getTemplate();
    RkBuildingLevel* next = build->getNextLevel();
    // A level without its row has nowhere to go, like the top level.
    const bool belowTop = row && next && build->level.get() < row->max_level.get();
    // next can be null when belowTop is false, so it is read only behind that flag; the costs then
    // show as 0.
    RkUnitDetail::showNumbers(_owner,
                              {{"txtConsumePeople", belowTop ? next->upgrade_peoples.get() : 0},
                               {"txtConsumeAmmos", belowTop ? next->upgrade_ammos.get() : 0},
                               {"txtConsumeOil", belowTop ? next->upgrade_oil.get() : 0}});
    auto* time = _owner.findWidget<engine::ui::Text>("txtUpgradeTime");
    if (time) {
        time->setVisible(belowTop);
        if (belowTop)
            time->setString(RkCountdownTimer::getRemainTimeString(
                static_cast<float>(next->upgrade_time.get())));
    }
    if (engine::Node* label = _owner.findInChildByName("BitmapFontLabel_4_0"))
        label->setVisible(belowTop);

    const bool upgrading = build->isUpgrading();
    if (upgrading) {
        // The timer is kept between calls, so the end event is added once per timer, while the
        // remaining seconds are set afresh each time.
        if (!_countdown) {
            _countdown = engine::RefPtr<RkCountdownTimer>(RkCountdownTimer::create(0.f));
            if (time) _countdown->setTextNode(time);
            _countdown->getEndEvent().addEvent(this,
                                               &RkBuildingUpgradeControls::onBuildUpgradeEndEvent);
        }
        _countdown->setSeconds(static_cast<float>(build->getRemainSeconds()));
        _countdown->start();
    } else if (_countdown) {
        _countdown->stop();
    }
    // The two button sets are never visible together, and at the top level with no upgrade running
    // both are hidden. An empty label name is passed over.
    const bool canUpgrade = !upgrading && belowTop;
    for (const std::string& name : {std::string("btnUpgrade"), _upgradeLabel}) {
        if (engine::Node* node = name.empty() ? nullptr : _owner.findInChildByName(name))
            node->setVisible(canUpgrade);
    }
    for (const std::string& name : {std::string("btnUpSpeed"), _upspeedLabel}) {
        if (engine::Node* node = name.empty() ? nullptr : _owner.findInChildByName(name))
            node->setVisible(upgrading);
    }
}

void RkBuildingUpgradeControls::onClickUpgrade() {
    RkUtility::playEffect("button", false);
    RkUserBuild* build = _build;
    if (!build) return;
    RkDialogBuildUpgradeConfirm* dialog =
        RkDialogBuildUpgradeConfirm::createDialog(build->name.getString(), build->level.get());
    if (!dialog) return;
    // A dialog still held from an earlier press answers once.
    dialog->getOKEventSource().releaseEvent(this);
    dialog->getOKEventSource().addEvent(this,
                                        &RkBuildingUpgradeControls::onClickDialogUpgradeOKEvent);
    if (RkDialogBase::getCurrDialog() != dialog) RkDialogBase::showDialog(dialog, nullptr);
}

void RkBuildingUpgradeControls::onClickDialogUpgradeOKEvent(engine::Ref* /*event*/) {
    upgradeBuild();
}

void RkBuildingUpgradeControls::upgradeBuild() {
    RkUserBuild* build = _build;
    if (!build) return;
    // Filled in by canUpgrade: -3 shows the building's lock text, -2 deals with missing resources,
    // and other refusals show nothing.
    int why = 0;
    if (build->canUpgrade(why)) {
        send(kUpgradeType);
        return;
    }
    if (why == -3) {
        RkScreenReply::showNotice(build->getLockDesc(), false);
    } else if (why == -2) {
        std::vector<int> missing;
        build->canUpgradeConsume(missing);
        RkQuickShop::show(missing);
        // front() below needs at least one entry. The shop gets the whole list, the notice only
        // its first type.
        if (missing.empty()) return;
        RkConfigData* config = RkConfigData::getRkConfigData();
        // The table's text names the first missing resource where it says "%s".
        RkScreenReply::showNotice(
            RkUtility::replace(config->getString("SKILL_UPGRADE_DIALOG_MSG_ERROR"), "%s",
                               config->getGameObjectTypeString(missing.front())),
            false);
    }
}

void RkBuildingUpgradeControls::upspeedBuild() {
    RkUtility::playEffect("button", false);
    RkUserBuild* build = _build;
    if (!build) return;
    // Starts at 0, so a refusal that leaves it untouched gives the "NO_NEED_UPGRADE" notice.
    int why = 0;
    if (build->canUpspeed(why)) {
        send(kUpspeedType);
    } else if (why == -1) {
        RkScreenReply::showNotice("USER_MONEY_LACK", true);
    } else if (why == 0) {
        RkScreenReply::showNotice("NO_NEED_UPGRADE", true);
    }
}

// Reads _build without a test, so callers must have checked it. An empty result from the send
// leaves the earlier note as it was; otherwise the new request replaces it.
void RkBuildingUpgradeControls::send(int type) {
    RkJsonData json;
    json.add("name", _build->name.getString());
    if (RkNetWorkScene::sendGameMessageAndWait(json, type).empty()) return;
    _sentType = type;
    _sentName = _build->name.getString();
}

void RkBuildingUpgradeControls::onNetCallEvent(engine::Ref* event) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply || _sentType == 0 || RkNetWorkScene::getReplyType(*reply) != _sentType) return;
    const int type = _sentType;
    // Cleared before the reply is read, so a refused reply also uses up the request and a repeated
    // one is ignored.
    _sentType = 0;
    rapidjson::Document value;
    if (!RkScreenReply::readOwnReply(event, {type}, value)) return;
    RkUserBuild* build = _build;
    // If another building has been set since the request, its name differs and the reply leaves it
    // alone.
    if (!build || build->name.getString() != _sentName) return;
    if (type == kUpgradeType) {
        if (build->upgrade() != 1) return;
        refresh();
        _owner.checkIndcutions(false);
        return;
    }
    // The balance is taken from the reply, not worked out from a price. Without a whole number
    // there, the speed-up still goes ahead.
    auto money = value.FindMember("money");
    if (money != value.MemberEnd() && money->value.IsInt()) {
        RkUserData::getRkUserData()->diamond.set(money->value.GetInt());
    } else {
        engine::log("building speed-up: reply without a money balance; money unchanged");
    }
    if (build->upspeed() != 1) return;
    refresh();
    celebrate();
    _owner.checkIndcutions(false);
}

void RkBuildingUpgradeControls::onBuildUpgradeEndEvent(engine::Ref* /*event*/) {
    RkUserBuild* build = _build;
    if (!build) return;
    // Must come before refresh, since show reads the level and the upgrading state from the
    // building.
    build->updateUpgradeData();
    refresh();
    celebrate();
}

// A callback in _refresh takes the place of show, so it must call show itself if these widgets are
// to change.
void RkBuildingUpgradeControls::refresh() {
    if (_refresh) {
        _refresh();
    } else {
        show();
    }
}

// With the effect at level 4 and the building at 5 the cheer goes ahead; at 5 and 5 it stops
// early. Without a level effect there is no such check, and the walkers cheer on each call.
void RkBuildingUpgradeControls::celebrate() {
    if (!_build) return;
    // The upkeep may have completed the upgrade first: the level effect still
    // shows the old level then, and the cheer is still due.
    if (_levelEffect && _levelEffect->level.get() >= _build->level.get()) return;
    if (_walkers) _walkers->victory();
    if (_levelEffect) _levelEffect->upgrade();
}
