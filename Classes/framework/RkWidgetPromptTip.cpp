/*
 * Builds an icon-and-text tip and stretches its background around them. createTip() loads the
 * nodes, fills them and measures them last; show() is a separate step that puts the tip on the
 * scene without setting its position. A node absent from the layout is skipped in each step, so
 * the rest still appears.
 */
#include "Classes/framework/RkWidgetPromptTip.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetPromptTip* RkWidgetPromptTip::createTip(const std::string& text, int type) {
    RkWidgetPromptTip* tip = engine::createWithInit<RkWidgetPromptTip>();
    if (!tip) {
        return nullptr;
    }
    tip->loadJsonWithUI();
    tip->setContent(text);
    tip->setIcon(RkUtility::getIconByType(type, ""));
    // Has to follow the text and the icon, since it measures both.
    tip->resetBackSize();
    return tip;
}

RkWidgetPromptTip::RkWidgetPromptTip() {
    setJsonName("LayerWidgetSimplePrompt.csb");
}

void RkWidgetPromptTip::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    initNodes();
}

void RkWidgetPromptTip::initNodes() {
    txtContent.set(dynamic_cast<engine::ui::Text*>(findInChildByName("txtContent")));
    imgIcon.set(dynamic_cast<engine::ui::ImageView*>(findInChildByName("imgIcon")));
    imgBack.set(dynamic_cast<engine::ui::ImageView*>(findInChildByName("Image_1")));
    if (!txtContent.value || !imgIcon.value || !imgBack.value) {
        engine::log("don't find ##var\r");
    }
    if (imgBack.value) {
        // Taken at load, before the first resize. Measuring later would add 6 on top of 6: a
        // layout height of 30 must give 36 each time, not 36 and then 42.
        _backHeight = imgBack.value->contentSize().height;
    }
    setContent("");
}

void RkWidgetPromptTip::setContent(const std::string& text) {
    if (txtContent.value) {
        // Auto size lets the node's width follow the string, which resetBackSize() relies on.
        txtContent.value->setAutoSize(true);
        txtContent.value->setString(text);
    }
}

void RkWidgetPromptTip::setIcon(const std::string& path) {
    if (!imgIcon.value) {
        return;
    }
    // An empty path hides the icon and loads nothing. Its width still counts in resetBackSize(),
    // which does not look at visibility.
    imgIcon.value->setVisible(!path.empty());
    if (!path.empty()) {
        imgIcon.value->loadTexture(path);
    }
}

void RkWidgetPromptTip::resetBackSize() {
    if (!imgBack.value) {
        return;
    }
    float iconWidth = imgIcon.value ? imgIcon.value->contentSize().width : 0.f;
    float textWidth = txtContent.value ? txtContent.value->contentSize().width : 0.f;
    imgBack.value->setAdaptToContent(false);
    // An icon of 30 and a text of 80 give a width of 30 + 80 + 45 = 155.
    imgBack.value->setContentSize(engine::Size(iconWidth + textWidth + 45.f, _backHeight + 6.f));
}

void RkWidgetPromptTip::show() {
    if (RkGameSceneBase* scene = RkGameSceneBase::getNextScene()) {
        scene->addChild(this);
    }
}
