/*
 * Shows one prompt at a time over the running scene and gives the tutorial back when it is
 * dismissed. showPromptDialog() stores the texts, kind and opener and then loads the layout; the
 * load handler copies them into the widgets, closes the tutorial pointer and disables the tutorial
 * screens. The close button re-registers the opener, enables those screens again and removes the
 * prompt.
 */
#include "Classes/framework/RkDialogByClose.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {
RkDialogByClose* s_currPrompt = nullptr;
const int kPromptZ = 2000;

std::function<void()>& pointerCloser() {
    // A local static is built on first use, so the closer can be plugged in at any point of
    // start-up.
    static std::function<void()> closer;
    return closer;
}
}  // namespace

RkDialogByClose* RkDialogByClose::create() {
    return engine::createWithInit<RkDialogByClose>();
}

RkDialogByClose::RkDialogByClose() {
    setJsonName("LayerDialogByClose.csb");
    setUIName("DialogClose");
}

RkDialogByClose::~RkDialogByClose() {
    // A replaced prompt may be destroyed after its successor is registered; the check keeps it
    // from clearing the newer pointer.
    if (s_currPrompt == this) {
        s_currPrompt = nullptr;
    }
}

RkDialogByClose* RkDialogByClose::getCurrPrompt() {
    return s_currPrompt;
}

void RkDialogByClose::setInductionPointerCloser(std::function<void()> closer) {
    pointerCloser() = std::move(closer);
}

std::string RkDialogByClose::iconOf(int kind) {
    if (kind == 2) return "ui/icon/icon_warning.png";
    if (kind == 3) return "ui/icon/icon_error.png";
    // An empty path means there is no picture for this kind, and the load handler then hides the
    // icon widget.
    return std::string();
}

RkDialogByClose* RkDialogByClose::openDialog(const std::string& titleText,
                                             const std::string& contentText, int kind) {
    return showPromptDialog(titleText, contentText, nullptr, false, kind);
}

RkDialogByClose* RkDialogByClose::showPromptDialog(const std::string& titleText,
                                                   const std::string& contentText,
                                                   RkUILayout* opener, bool textsAreKeys,
                                                   int kind) {
    RkGameSceneBase* running = RkGameSceneBase::getRuningScene();
    if (!running) {
        return nullptr;
    }
    if (s_currPrompt) {
        s_currPrompt->removeThis();
        s_currPrompt = nullptr;
    }
    RkDialogByClose* prompt = create();
    if (!prompt) {
        return nullptr;
    }
    RkConfigData* texts = RkConfigData::getRkConfigData();
    // With textsAreKeys both strings are looked up in the configuration, otherwise they are shown
    // as given. They must be set before loadJsonWithUI(), because the load handler reads them only
    // once.
    prompt->title.set(textsAreKeys ? texts->getString(titleText) : titleText);
    prompt->content.set(textsAreKeys ? texts->getString(contentText) : contentText);
    prompt->type = kind;
    // Retained so that the opener still exists when the close button hands it back to the
    // tutorial.
    prompt->_opener = engine::RefPtr<RkUILayout>(opener);
    prompt->loadJsonWithUI();
    prompt->placeAtWindowCentre();
    running->addChild(prompt, kPromptZ);
    s_currPrompt = prompt;
    return prompt;
}

void RkDialogByClose::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    // Each widget is found by name and checked by type; one that is missing or of another type is
    // skipped.
    if (auto* label = dynamic_cast<engine::ui::Text*>(findInChildByName("labTitle"))) {
        label->setString(title.value.text);
    }
    if (auto* label = dynamic_cast<engine::ui::Text*>(findInChildByName("labContent"))) {
        label->setString(content.value.text);
    }
    if (auto* icon = dynamic_cast<engine::ui::ImageView*>(findInChildByName("imgIcon"))) {
        const std::string path = iconOf(type);
        icon->setVisible(!path.empty());
        if (!path.empty()) {
            icon->loadTexture(path);
        }
    }
    bindButton("btnClose",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickCloseEvent(s, t); });
    // The closer is optional, and calling an empty std::function would throw.
    if (pointerCloser()) {
        pointerCloser()();
    }
    RkInductionData::getRkInductionData()->enableCurrAllInductionUI(false);
}

void RkDialogByClose::onClickCloseEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    // A touch reports several phases; acting on the release alone makes one press close the prompt
    // once.
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    RkInductionData* induction = RkInductionData::getRkInductionData();
    if (_opener) {
        // The opener goes back in before the screens are enabled, so that the enabling call can
        // cover it too.
        induction->addUI(_opener.get());
    }
    induction->enableCurrAllInductionUI(true);
    if (RkGameSceneBase* scene = RkGameSceneBase::getNextScene()) {
        scene->checkIndcutions(true);
    }
    if (s_currPrompt == this) {
        s_currPrompt = nullptr;
    }
    // Removal comes last because it may destroy this object, whose members are still read above.
    removeThis();
}
