/*
 * Runs the story scenes through one shared dialog, whose pointer s_currDialog the static functions
 * read and change. getDialogByScenario either hands a new scene to the dialog on record or builds
 * one, and then showScenario leads through open to onOpenEnd, with taps ignored until the opening
 * animation ends. A tap finishes the scene and asks RkInductionData for the next one, which can
 * come back into this same dialog through the opener set in registerWithTutorial. When no scene
 * follows, closeEvent is raised and the dialog is taken down.
 */
#include "Classes/tutorial/RkDialogByScenario.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/tutorial/RkInductionData.h"
#include "Classes/tutorial/RkScenarioItem.h"
#include "Classes/tutorial/RkTutorialOverlays.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

// A plain pointer that holds no reference. Both closeDialogByScenario and the destructor clear it,
// so it does not outlast the dialog.
RkDialogByScenario* s_currDialog = nullptr;

const engine::Size kContentSize(260.f, 100.f);

// A portrait or background at its picture's own size; an empty path shows
// nothing.
void showImage(engine::ui::ImageView* image, const std::string& path) {
    if (!image) return;
    image->setAdaptToContent(true);
    image->loadTexture(path);
}

std::string playerNickname() {
    // Without a player record the nickname is empty, so "%s" simply vanishes from the text.
    RkUserData* user = RkUserData::peekRkUserData();
    return user ? user->nickname.getString() : std::string();
}

void showText(engine::ui::Text* text, const std::string& value) {
    if (text) text->setString(RkDialogByScenario::insertNickname(value, playerNickname()));
}

}  // namespace

RkDialogByScenario* RkDialogByScenario::create() {
    return engine::createWithInit<RkDialogByScenario>();
}

RkDialogByScenario::RkDialogByScenario() {
    setJsonName("LayerScenario.csb");
    setUIName("DialogByScenario");
}

RkDialogByScenario::~RkDialogByScenario() {
    // Covers a dialog destroyed along with its scene, without closeDialogByScenario. The
    // comparison keeps an old dialog that dies late from clearing the record of a newer one.
    if (s_currDialog == this) s_currDialog = nullptr;
    // The steps that waited behind the story may start now.
    if (RkGameSceneBase* scene = RkGameSceneBase::getNextScene()) scene->checkIndcutions(true);
}

RkDialogByScenario* RkDialogByScenario::getDialogByScenario(RkScenarioItem* item) {
    // A null item changes nothing: the caller gets the dialog on record, which may be null.
    if (!item) {
        engine::log("story: no scene to show");
        return s_currDialog;
    }
    if (s_currDialog) {
        // The scene already on show is left alone, so asking for it twice does not replay the
        // opening. For another scene openState must go back to NotOpen first, since showScenario
        // does nothing on an open dialog.
        if (s_currDialog->getScenario() != item) {
            s_currDialog->openState.set(RkDialogByScenarioOpenState::NotOpen);
            s_currDialog->setScenario(item);
            s_currDialog->showScenario();
        }
        return s_currDialog;
    }
    RkGameSceneBase* next = RkGameSceneBase::getNextScene();
    if (!next) {
        engine::log("story %d: no scene to show it on", item->id.get());
        return nullptr;
    }
    RkDialogByScenario* dialog = create();
    if (!dialog) return nullptr;
    s_currDialog = dialog;
    // The order matters: open plays the _timeline made in onAfterLoadJsonWithUI, and
    // initScenarioInfo fills the loaded widgets from the scene set just before.
    dialog->loadJsonWithUI();
    dialog->setScenario(item);
    dialog->showScenario();
    next->addChild(dialog, kZOrder, kTag);
    return dialog;
}

RkDialogByScenario* RkDialogByScenario::getCurrDialog() {
    return s_currDialog;
}

void RkDialogByScenario::closeDialogByScenario() {
    if (!s_currDialog) return;
    RkDialogByScenario* dialog = s_currDialog;
    // Cleared before the removal, because that may destroy the dialog, and the destructor's check
    // of the waiting steps must then find no story open.
    s_currDialog = nullptr;
    dialog->removeFromParent();
}

void RkDialogByScenario::registerWithTutorial() {
    RkInductionData::setStoryOpener([](RkScenarioItem* item) { getDialogByScenario(item); });
    RkTutorialOverlays::setStoryDialogQuery([] { return getCurrDialog() != nullptr; });
}

std::string RkDialogByScenario::insertNickname(const std::string& text,
                                               const std::string& nickname) {
    // The nickname goes in as plain text, so a "%" inside it does no harm. For example "Hi %s!"
    // with "Ann" gives "Hi Ann!".
    return RkUtility::replace(text, "%s", nickname);
}

void RkDialogByScenario::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    // Kept in a RefPtr because open plays it again for each further scene shown in this dialog.
    _timeline =
        engine::RefPtr<engine::Timeline>(engine::Timeline::create(getJsonName().getString()));
    runAction(_timeline.get());
    bindEvent();
}

void RkDialogByScenario::bindEvent() {
    bindWidget("panContainer", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
}

void RkDialogByScenario::setScenario(RkScenarioItem* item) {
    scene.set(item);
    // Without this reset the next scene could not be finished, as completedScenario returns early
    // while the flag is set.
    _sceneFinished = false;
}

void RkDialogByScenario::showScenario() {
    if (openState.get() == RkDialogByScenarioOpenState::NotOpen) open();
}

void RkDialogByScenario::open() {
    // Blocks taps until onOpenEnd, so a scene cannot be finished while it is still opening.
    animating.set(true);
    initScenarioInfo();
    RkScenarioItem* item = getScenario();
    // The value 1 plays "open_move"; other values, or no scene, play "open".
    const bool scroll = item && item->is_scroll_content.get() == 1;
    engine::Timeline::playOnceThen(_timeline.get(), scroll ? "open_move" : "open",
                                   [this] { onOpenEnd(); });
}

void RkDialogByScenario::onOpenEnd() {
    animating.set(false);
    if (_timeline) _timeline->clearLastFrameCallback();
    openState.set(RkDialogByScenarioOpenState::Open);
}

void RkDialogByScenario::initScenarioInfo() {
    RkScenarioItem* item = getScenario();
    if (!item) return;
    if (auto* background = findWidget<engine::ui::Widget>("panContainerBg"))
        background->setVisible(item->is_show_bg.get() != 0);
    showImage(findWidget<engine::ui::ImageView>("imgBg"), item->bg.getString());
    showImage(findWidget<engine::ui::ImageView>("imgHead_1"), item->head_1.getString());
    showImage(findWidget<engine::ui::ImageView>("imgHead_2"), item->head_2.getString());
    auto* third = findWidget<engine::ui::ImageView>("imgHead_3");
    showImage(third, item->head_3.getString());
    if (third) third->setPosition(item->getHead3Pos());
    auto* content = findWidget<engine::ui::Text>("txtContent");
    if (content) {
        // Automatic sizing goes off first so that the fixed box set next holds whatever the length
        // of the text.
        content->setAutoSize(false);
        content->setContentSize(kContentSize);
    }
    showText(content, item->content.getString());
    showText(findWidget<engine::ui::Text>("txtRightContent"), item->sub_content.getString());
}

void RkDialogByScenario::onClickEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    if (animating.get()) return;
    // The finished scene is closed off before checkScenarios looks for the next one. In the other
    // order the search would still see it as unfinished.
    completedScenario();
    // A type 1 scene that follows has already taken this dialog over; a
    // notice leaves it on the finished scene until the next tap.
    if (RkInductionData::getRkInductionData()->checkScenarios()) return;
    closeEvent.raiseEvent(nullptr);
    // A closeEvent handler may already have closed this dialog or opened another; the one on
    // record is then left alone.
    if (s_currDialog == this) closeDialogByScenario();
}

void RkDialogByScenario::completedScenario() {
    RkScenarioItem* item = getScenario();
    // A second tap on a scene kept on show behind a notice stops here, so it is reported once.
    if (!item || _sceneFinished) return;
    _sceneFinished = true;
    if (item->can_repeat.get() == 0) netCompletedInduction(item->id.get());
    item->completedScenario();
}

void RkDialogByScenario::netCompletedInduction(int id) {
    RkInductionData::reportCompleted(id);
}
