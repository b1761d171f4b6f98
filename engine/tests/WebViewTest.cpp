/*
 * Checks that a web view remembers its placement and the addresses it was told to load. Each view
 * keeps its own list, while a static list gathers the loads of the whole process in order and
 * outlives the views. Lifetime runs through reference counts and the autorelease pool, so the
 * tests drain the pool by hand before they count destroyed views. The static list is cleared
 * around each test because it would otherwise carry over.
 */
#include "engine/AutoreleasePool.h"
#include "engine/WebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::WebView;

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override { WebView::clearAllLoadedUrls(); }
    void TearDown() override {
        // Drained first, so views left over from the test are let go before the record is cleared.
        engine::AutoreleasePool::getInstance().drain();
        WebView::clearAllLoadedUrls();
    }
};

TEST_F(WebViewTest, RecordsPlacementAndEveryLoad) {
    WebView* view = WebView::create();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->currentUrl().empty());
    EXPECT_FALSE(view->scalePagesToFit());

    view->setPosition(100.f, 50.f);
    view->setContentSize(engine::Size(800.f, 500.f));
    view->setScalePagesToFit(true);
    // The query holds raw quotes and braces, and the record must return it unchanged, with nothing
    // escaped.
    const std::string help =
        "http://web.example:8080/GMTools_en/"
        "UIHelpServlet?msg={\"id\":\"7\",\"sign\":\"s\"}&type=3001&time=1700000000";
    view->loadUrl(help);
    view->loadUrl("http://web.example:8080/other");

    EXPECT_EQ(view->position().x, 100.f);
    EXPECT_EQ(view->position().y, 50.f);
    EXPECT_EQ(view->contentSize().width, 800.f);
    EXPECT_EQ(view->contentSize().height, 500.f);
    EXPECT_TRUE(view->scalePagesToFit());
    EXPECT_EQ(view->loadedUrls(),
              (std::vector<std::string>{help, "http://web.example:8080/other"}));
    EXPECT_EQ(view->currentUrl(), "http://web.example:8080/other");
}

// Counts its own destruction to show how long the page keeps it.
struct CountedView : WebView {
    explicit CountedView(int* deaths) : deaths(deaths) {}
    ~CountedView() override { ++*deaths; }
    // Points at the test's own counter, which must outlive the view because the destructor writes
    // to it.
    int* deaths;
};

TEST_F(WebViewTest, GoesAwayWithItsPageWhileTheProcessWideRecordStays) {
    int deaths = 0;
    engine::Node* page = engine::Node::create();
    // Holds the page through the first drain, as no parent does so.
    page->retain();
    WebView* view = engine::createWithInit<CountedView>(&deaths);
    page->addChild(view);
    view->loadUrl("http://a/1");
    // This view has no parent, yet its address must stay in the record after the drain.
    WebView::create()->loadUrl("http://b/2");
    engine::AutoreleasePool::getInstance().drain();
    // The page's child list is what keeps the view alive once the pool has let go.
    EXPECT_EQ(deaths, 0);
    ASSERT_EQ(page->childCount(), 1u);

    // Gives up the reference taken above; the page goes, and its child with it.
    page->release();
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(WebView::allLoadedUrls(), (std::vector<std::string>{"http://a/1", "http://b/2"}));
    WebView::clearAllLoadedUrls();
    EXPECT_TRUE(WebView::allLoadedUrls().empty());
}

}  // namespace
