/*
 * Builds a short report of understrength squads and wounded heroes and shows it on the next scene.
 * getBattleReport() first checks that there is something to tell, then replaces an earlier report
 * under the same tag. Loading the layout fills the list and then plays the opening. The close
 * button and closeBattleReport() both lead to close(), whose animation ends in onPlayCloseEnd(),
 * where the lock is returned and the panel removed.
 */
#include "Classes/battle/screen/RkViewBattleReport.h"

#include <vector>

#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Timeline.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

std::string textOf(const char* key) {
    return RkConfigData::getRkConfigData()->getString(key);
}

}  // namespace

RkWidgetFightReportItem* RkWidgetFightReportItem::create(const std::string& line) {
    RkWidgetFightReportItem* item = engine::createWithInit<RkWidgetFightReportItem>();
    // The text has to be set before loadJsonWithUI(), because onAfterLoadJsonWithUI() copies it
    // into the widget at that point.
    if (item) item->text.set(line);
    return item;
}

RkWidgetFightReportItem::RkWidgetFightReportItem() {
    setJsonName("LayerWidgetFightReportItem.csb");
}

void RkWidgetFightReportItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    if (auto* content = findWidget<engine::ui::Text>("txtContent")) content->setString(text.get());
}

bool RkViewBattleReport::hasFightReport() {
    RkUserData* user = RkUserData::getRkUserData();
    return user->hasSoldierNotFullPeople() || user->hasSuperNotFullHP();
}

RkViewBattleReport* RkViewBattleReport::getBattleReport() {
    if (!hasFightReport()) return nullptr;
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    if (!scene) return nullptr;
    // An earlier report is taken off directly, without its closing animation, so that
    // closeBattleReport() finds the new one under the tag.
    if (scene->childByTag(kTag)) scene->removeChildByTag(kTag);
    RkViewBattleReport* report = create();
    if (!report) return nullptr;
    report->loadJsonWithUI();
    scene->addChild(report, kZOrder, kTag);
    return report;
}

void RkViewBattleReport::closeBattleReport() {
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    // The cast gives null for a missing child or one of another type, and the call then does
    // nothing.
    auto* report = scene ? dynamic_cast<RkViewBattleReport*>(scene->childByTag(kTag)) : nullptr;
    if (report) report->close();
}

void RkViewBattleReport::registerWithHome() {
    // The query is not a plain test: asking it creates and shows the report, and true means a
    // panel is now on the scene.
    RkMainUIOpeners::setBattleReportQuery(
        [] { return RkViewBattleReport::getBattleReport() != nullptr; });
}

RkViewBattleReport* RkViewBattleReport::create() {
    return engine::createWithInit<RkViewBattleReport>();
}

RkViewBattleReport::RkViewBattleReport() {
    setJsonName("LayerBattleReport.csb");
}

RkViewBattleReport::~RkViewBattleReport() {
    // Covers a panel destroyed while its closing animation still runs; onPlayCloseEnd() clears the
    // flag, so the unlock is not repeated here.
    if (_lockHeld) unlockTouch(0.f);
}

void RkViewBattleReport::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    _timeline = engine::Timeline::create(getJsonName().getString());
    if (_timeline) runAction(_timeline);
    fillReport();
    open();
    bindEvent();
}

void RkViewBattleReport::fillReport() {
    auto* list = findWidget<engine::ui::ListView>("lstReport");
    if (!list) return;
    // Creates one list item, loads its layout so the text appears, and appends it; an item that
    // can't be created is left out.
    const auto addLine = [list](const std::string& line) {
        RkWidgetFightReportItem* item = RkWidgetFightReportItem::create(line);
        if (!item) return;
        item->loadJsonWithUI();
        list->pushBackCustomItem(item);
    };
    RkUserData* user = RkUserData::getRkUserData();
    std::string squads;
    for (RkUserSoldier* squad : user->soldier.getRows()) {
        const int men = squad->curr_peoples.get();
        const int full = squad->peoples_max.get();
        if (men >= full) continue;
        // The halving is in whole numbers. With full = 9, full / 2 is 4: 5 to 8 men give
        // MSG_MIN_DEATH, 1 to 4 give MSG_MULT_DEATH, and 0 gives MSG_ALL_DEATH.
        const char* key =
            men <= 0 ? "MSG_ALL_DEATH" : (men > full / 2 ? "MSG_MIN_DEATH" : "MSG_MULT_DEATH");
        squads += squad->name.getString() + " " + textOf(key);
    }
    // All squads short of men share one list line that ends with the advice; with none short the
    // string is empty and no line is added. The heroes below are handled the same way.
    if (!squads.empty()) addLine(squads + textOf("MSG_GO_CAMP_ADD_SOLDIER"));
    std::vector<RkUserSuper*> wounded;
    user->getNotFullHPSupers(wounded);
    std::string heroes;
    for (RkUserSuper* hero : wounded)
        heroes += hero->name.getString() + " " + textOf("MSG_SOLDIER_HURT");
    if (!heroes.empty()) addLine(heroes + textOf("MSG_GO_HOSPITAL_CURE"));
}

void RkViewBattleReport::bindEvent() {
    bindButton("btnClose", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickCloseEvent(sender, type);
    });
}

void RkViewBattleReport::open() {
    engine::Timeline::playOnceThen(_timeline, "open", [this] { onPlayOpenEnd(); });
}

void RkViewBattleReport::onPlayOpenEnd() {
    if (_timeline) _timeline->clearLastFrameCallback();
}

void RkViewBattleReport::onClickCloseEvent(engine::Ref* /*sender*/,
                                           engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button", false);
    close();
}

void RkViewBattleReport::close() {
    // _closing is not reset, so a second tap or a closeBattleReport() during the animation can't
    // restart it or take the lock again.
    if (_closing) return;
    _closing = true;
    if (!_lockHeld) {
        lockTouch();
        _lockHeld = true;
    }
    engine::Timeline::playOnceThen(_timeline, "close", [this] { onPlayCloseEnd(); });
}

void RkViewBattleReport::onPlayCloseEnd() {
    if (_timeline) _timeline->clearLastFrameCallback();
    if (_lockHeld) {
        // The lock is returned before removeThis(), since removal may destroy the panel and its
        // members should not be touched afterwards.
        _lockHeld = false;
        unlockTouch(0.f);
    }
    removeThis();
}
