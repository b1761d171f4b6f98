#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
class WebView;
}

// The in-game web page: an engine web view over the visible area less a
// 60-unit strip, a background and a back button; z 1500 on the next scene.
// At most one page is recorded as open; the back key closes it before
// anything else.
class RkWebView : public RkUILayout {
public:
    static void OpenUrl(const std::string& address);
    static bool canCloseWebView();
    static void closeWebView();
    static RkWebView* getOpenPage();

    static RkWebView* create(const std::string& address);
    RkWebView();
    ~RkWebView() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void onCloseClick(engine::Ref* sender, engine::ui::TouchEventType type);
    engine::WebView* getWebView() const { return _webView; }

    RkDataPropertyDefaultTemplate<RkStringStruct> address;

private:
    engine::WebView* _webView = nullptr;
};
