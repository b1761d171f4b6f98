/*
 * Calls the tree functions of scroll and list views through the base Node type and checks where
 * the children really go. Items must land in, be found in and be removed from the inner container,
 * while the view's own child list keeps that container as its single entry. For a list view the
 * item order must also follow removals made this way. The log capture is shared, so it is cleared
 * once the view is built, and messages then belong to the test body.
 */
#include "engine/Log.h"
#include "engine/NodeDump.h"
#include "engine/tests/UiSceneTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Game code often holds a scroll or list view as a plain Node* (the layout
// loader, name searches, screens); every tree call must still reach the
// inner container.
namespace {

using engine::Node;
using engine::Size;

class ScrollViewThroughNodeTest : public UiSceneTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it provides the scene the view is added to.
        UiSceneTest::SetUp();
        view = engine::ui::ScrollView::create();
        view->setName("view");
        view->setContentSize(Size(100, 100));
        view->setInnerContainerSize(Size(100, 400));
        scene->addChild(view);
        asNode = view;
        engine::LogCapture::clear();
    }
    engine::ui::ScrollView* view = nullptr;
    // The same object as view, but calls through it are matched against Node's overloads and not
    // those of ScrollView.
    Node* asNode = nullptr;
};

// The same walk the game's name search makes: the node itself, then its
// stored children depth first.
Node* findDepthFirst(Node* node, const std::string& name) {
    if (node->name() == name) return node;
    // The walk follows stored children and nothing else, so an item is found only because the
    // inner container is a real child of the view.
    for (Node* child : node->children()) {
        if (Node* found = findDepthFirst(child, name)) return found;
    }
    return nullptr;
}

// One form of addChild, with the z, tag and name the child must have after it.
struct AddCase {
    const char* what;
    std::function<void(Node* parent, Node* child)> add;
    int z;
    int tag;
    const char* name;
};

TEST_F(ScrollViewThroughNodeTest, EveryAddFormLandsInTheInnerContainer) {
    const AddCase cases[] = {
        {"child", [](Node* p, Node* c) { p->addChild(c); }, 3, Node::kInvalidTag, "own"},
        {"child, z", [](Node* p, Node* c) { p->addChild(c, 5); }, 5, Node::kInvalidTag, "own"},
        {"child, z, tag", [](Node* p, Node* c) { p->addChild(c, 6, 42); }, 6, 42, "own"},
        {"child, z, name", [](Node* p, Node* c) { p->addChild(c, 7, std::string("named")); }, 7,
         Node::kInvalidTag, "named"},
    };
    for (const auto& c : cases) {
        Node* child = Node::create();
        child->setName("own");
        // Name and z are set beforehand so that the forms which leave them out can be seen to keep
        // them: a plain add must leave z at 3.
        child->setLocalZ(3);
        c.add(asNode, child);
        EXPECT_EQ(child->parent(), view->innerContainer()) << c.what;
        EXPECT_TRUE(child->isRunning()) << c.what;
        EXPECT_EQ(child->localZ(), c.z) << c.what;
        EXPECT_EQ(child->tag(), c.tag) << c.what;
        EXPECT_EQ(child->name(), c.name) << c.what;
        // Stops the test here on a wrong count, since the next line reads the first entry.
        ASSERT_EQ(view->children().size(), 1u) << c.what;
        EXPECT_EQ(view->children()[0], view->innerContainer()) << c.what;
        // Leaves the container empty, so the next form starts from the same state.
        asNode->removeChild(child);
    }
    EXPECT_EQ(view->innerContainer()->childCount(), 0u);
}

TEST_F(ScrollViewThroughNodeTest, RefusedAddChangesNothingAndIsLogged) {
    Node* owned = Node::create();
    owned->setName("kept");
    scene->addChild(owned);
    // The parent check must come before the new name and tag are written, or a refused add would
    // still rename the node.
    asNode->addChild(owned, 2, std::string("renamed"));
    asNode->addChild(owned, 2, 9);
    asNode->addChild(nullptr);
    EXPECT_EQ(owned->parent(), scene);
    EXPECT_EQ(owned->name(), "kept");
    EXPECT_EQ(owned->tag(), Node::kInvalidTag);
    EXPECT_TRUE(
        engine::LogCapture::contains("addChild: node 'kept' already has a parent; ignored"));
    EXPECT_TRUE(engine::LogCapture::contains("addChild: null child ignored (parent 'view')"));
}

TEST_F(ScrollViewThroughNodeTest, LookupsAndRemovalByNameOrTagReachTheItems) {
    Node* a = Node::create();
    Node* b = Node::create();
    view->addChild(a, 0, std::string("itemA"));
    view->addChild(b, 0, 11);
    EXPECT_EQ(asNode->childByName("itemA"), a);
    EXPECT_EQ(asNode->childByTag(11), b);
    EXPECT_EQ(asNode->childByName("missing"), nullptr);

    asNode->removeChildByName("itemA");
    asNode->removeChildByTag(11);
    // Neither node is retained; they can still be read because no frame has passed since they were
    // made.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(view->innerContainer()->childCount(), 0u);
    // The lookup and the removal by tag must agree, so a removal that worked may not also report a
    // missing child.
    EXPECT_FALSE(engine::LogCapture::contains("removeChildByTag: no child"));
}

// cleanup is the flag handed to removeAllChildren, and timerKept tells whether the item's timer
// must survive it.
struct ClearCase {
    bool cleanup;
    bool timerKept;
};

TEST_F(ScrollViewThroughNodeTest, RemoveAllEmptiesTheInnerContainerWithTheCleanupAskedFor) {
    for (const ClearCase c : {ClearCase{true, false}, ClearCase{false, true}}) {
        Node* item = Node::create();
        // The item is looked at after it has left its parent, so the test holds its own reference
        // and gives it back at the end of the round.
        item->retain();
        // The named timer is the visible trace of cleanup: it is gone after a removal with cleanup
        // and still there after one without.
        item->schedule([](float) {}, "tick", 1.f);
        view->addChild(item);
        asNode->removeAllChildren(c.cleanup);
        EXPECT_EQ(item->parent(), nullptr) << c.cleanup;
        EXPECT_EQ(item->isScheduled("tick"), c.timerKept) << c.cleanup;
        EXPECT_EQ(view->innerContainer()->childCount(), 0u);
        ASSERT_EQ(view->children().size(), 1u);
        EXPECT_EQ(view->children()[0], view->innerContainer());
        item->release();
    }
    // Still a working view afterwards.
    view->addChild(Node::create());
    view->jumpToBottom();
    EXPECT_EQ(view->innerContainer()->childCount(), 1u);
    EXPECT_EQ(view->innerContainerPosition().y, 0.f);
}

TEST_F(ScrollViewThroughNodeTest, TheInnerContainerCannotBeTakenAway) {
    Node* inner = view->innerContainer();
    // The container is attacked from both sides, by the view's removeChild and by its own
    // removeFromParent, and both must leave it in place.
    asNode->removeChild(inner);
    inner->removeFromParent();
    EXPECT_EQ(inner->parent(), view);
    EXPECT_TRUE(engine::LogCapture::contains(
        "scroll view 'view' keeps its inner container; removal ignored"));
    // A stranger passed to removeChild is left where it is.
    Node* stranger = Node::create();
    scene->addChild(stranger);
    asNode->removeChild(stranger);
    EXPECT_EQ(stranger->parent(), scene);
}

TEST_F(ScrollViewThroughNodeTest, SearchHitTestAndDumpWalkThroughTheInnerContainer) {
    auto* button = engine::ui::Button::create();
    button->setContentSize(Size(100, 50));
    button->setAnchorPoint(engine::Vec2());
    // The container starts at 100 - 400 = -300, so the button covers y 50 to 100 of the view.
    button->setPosition(0, 350);  // the top of the inner container, on screen
    int taps = 0;
    button->addTouchEventListener([&](engine::Ref*, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::Ended) ++taps;
    });
    asNode->addChild(button, 0, std::string("btnItem"));

    EXPECT_EQ(findDepthFirst(scene, "btnItem"), button);
    EXPECT_TRUE(engine::testkit::tap(button));
    EXPECT_EQ(taps, 1);
    // Scrolled out of the viewport it is not hit.
    view->jumpToBottom();
    EXPECT_FALSE(engine::testkit::tap(button));
    EXPECT_EQ(taps, 1);

    // view, then its inner container one level down, then the item below it.
    std::istringstream dump(engine::dumpNodeTree(view));
    std::vector<std::string> lines;
    for (std::string line; std::getline(dump, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // test for a prefix.
    EXPECT_EQ(lines[0].rfind("view [scroll]", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("  ", 0), 0u) << lines[1];
    // Two spaces and then something else means exactly one level deep; the item's four spaces
    // below mean two.
    EXPECT_NE(lines[1][2], ' ') << lines[1];
    EXPECT_EQ(lines[2].rfind("    btnItem [button]", 0), 0u) << lines[2];
}

class ListViewThroughNodeTest : public UiSceneTest {
protected:
    engine::ui::Widget* item(const std::string& name) {
        auto* w = engine::ui::Widget::create();
        w->setName(name);
        w->setContentSize(Size(100, 10));
        return w;
    }
};

TEST_F(ListViewThroughNodeTest, RemovalThroughANodeKeepsTheItemsInStep) {
    auto* list = engine::ui::ListView::create();
    list->setContentSize(Size(100, 100));
    scene->addChild(list);
    for (const char* n : {"a", "b", "c"}) list->pushBackCustomItem(item(n));
    Node* asNode = list;

    // The list has to notice a removal it was not asked for by index, or it would go on counting
    // the item.
    asNode->removeChild(asNode->childByName("a"));
    ASSERT_EQ(list->itemCount(), 2u);
    EXPECT_EQ(list->item(0)->name(), "b");
    // The list was laid out again: "b" is now at the top.
    EXPECT_EQ(list->item(0)->positionY(), 90.f);

    asNode->removeAllChildren();
    EXPECT_EQ(list->itemCount(), 0u);
    EXPECT_EQ(list->innerContainer()->childCount(), 0u);
    list->pushBackCustomItem(item("d"));
    // Index 0 shows that no old entries were left in front. The cast is needed because the lookup
    // returns a plain Node.
    EXPECT_EQ(list->indexOf(dynamic_cast<engine::ui::Widget*>(asNode->childByName("d"))), 0);
}

}  // namespace
