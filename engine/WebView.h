#pragma once

#include "engine/Node.h"

#include <string>
#include <vector>

namespace engine {

// An in-game web page. Headless, so nothing is fetched or shown: the node
// keeps its place in the tree (position and size as any node) and records
// every address it is asked to load. It goes away with the page it was
// added to.
class WebView : public Node {
public:
    static WebView* create();

    void setScalePagesToFit(bool fit) { _scalePagesToFit = fit; }
    bool scalePagesToFit() const { return _scalePagesToFit; }

    void loadUrl(const std::string& url);
    // Empty before the first load.
    const std::string& currentUrl() const;
    const std::vector<std::string>& loadedUrls() const { return _loaded; }

    // Every address loaded by any web view since the last clear, in order,
    // for tests that cannot reach the view itself.
    static const std::vector<std::string>& allLoadedUrls();
    static void clearAllLoadedUrls();

private:
    bool _scalePagesToFit = false;
    std::vector<std::string> _loaded;
};

}  // namespace engine
