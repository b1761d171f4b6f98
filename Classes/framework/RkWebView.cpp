/*
 * Shows a web page over the game and records it in a file-level pointer, so that code without the
 * page at hand can find or close it. OpenUrl() creates the page with its address, adds it to the
 * next scene, loads it and then records it. The pointer does not own the page, so closeWebView(),
 * the back button and the destructor clear it.
 */
#include "Classes/framework/RkWebView.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/WebView.h"
#include "engine/ui/Button.h"

namespace {
RkWebView* s_openPage = nullptr;
const int kWebViewZ = 1500;
}  // namespace

RkWebView* RkWebView::create(const std::string& url) {
    RkWebView* page = engine::createWithInit<RkWebView>();
    if (page) {
        // The address has to be in place before loading, because onAfterLoadJsonWithUI() hands it
        // to the web view.
        page->address.set(url);
    }
    return page;
}

RkWebView::RkWebView() = default;

RkWebView::~RkWebView() {
    // A later OpenUrl() may have recorded another page by now, and that record must outlive this
    // page.
    if (s_openPage == this) {
        s_openPage = nullptr;
    }
}

void RkWebView::OpenUrl(const std::string& url) {
    if (url.empty()) {
        return;
    }
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    RkWebView* page = create(url);
    if (!scene || !page) {
        return;
    }
    scene->addChild(page, kWebViewZ);
    page->loadJsonWithUI();
    s_openPage = page;
}

bool RkWebView::canCloseWebView() {
    return s_openPage != nullptr;
}

void RkWebView::closeWebView() {
    RkWebView* page = s_openPage;
    // Cleared before the removal, so canCloseWebView() is already false for whatever runs during
    // it, and the page is not used afterwards.
    s_openPage = nullptr;
    if (page) {
        page->removeThis();
    }
}

RkWebView* RkWebView::getOpenPage() {
    return s_openPage;
}

void RkWebView::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    const engine::Size visible = engine::Director::getInstance().visibleSize();
    const float w = visible.width;
    const float h = visible.height;

    engine::Sprite* background = engine::Sprite::create("image/background/view_background.png");
    background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    background->setPosition(w / 2, h / 2);
    background->setContentSize(engine::Size(w, h));
    root->addChild(background);

    _webView = engine::WebView::create();
    _webView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Shifting the centre down by 30 and cutting the height by 60 leaves the free strip at the
    // top. With h = 640 the centre is 290 and the height 580, so the page covers 0 to 580 and the
    // back button sits at 610.
    _webView->setPosition(w / 2, h / 2 - 30);
    _webView->setContentSize(engine::Size(w, h - 60));
    _webView->setScalePagesToFit(true);
    _webView->loadUrl(address.value.text);
    root->addChild(_webView);

    engine::ui::Button* back = engine::ui::Button::create("image/button/btn_back.png");
    back->setName("btnBack");
    back->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    back->setPosition(w - 30, h - 30);
    bindTouch(back, [this](engine::Ref* s, engine::ui::TouchEventType t) { onCloseClick(s, t); });
    root->addChild(back);
}

void RkWebView::onCloseClick(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    if (s_openPage == this) {
        s_openPage = nullptr;
    }
    removeThis();
}
