/*
 * Records each requested address twice, in the view and in a list shared by all views, so clearing
 * the shared list leaves a view's current address as it was.
 */
#include "engine/WebView.h"

namespace engine {

namespace {
std::vector<std::string>& history() {
    static std::vector<std::string> urls;
    return urls;
}
}  // namespace

WebView* WebView::create() {
    return createWithInit<WebView>();
}

void WebView::loadUrl(const std::string& url) {
    _loaded.push_back(url);
    history().push_back(url);
}

const std::string& WebView::currentUrl() const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return _loaded.empty() ? none : _loaded.back();
}

const std::vector<std::string>& WebView::allLoadedUrls() {
    return history();
}

void WebView::clearAllLoadedUrls() {
    history().clear();
}

}  // namespace engine
