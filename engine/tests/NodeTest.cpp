/*
 * Checks the scene-graph node: the order of its children, lookups, transforms, inherited opacity
 * and colour, entering and leaving a scene, and lifetime. Trace nodes write their enter, exit and
 * destruction into a list held by the fixture, so the order of events is compared as plain
 * strings. Created nodes are left to the autorelease pool, so a test that needs one beyond a
 * drain, or while it is out of the tree, retains it first. Misuse is expected to leave the tree as
 * it was and to show up in the captured log.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Actions.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/tests/EngineTest.h"
#include "engine/tests/TestNodes.h"

using namespace engine;
using enginetest::TraceNode;

namespace {

class NodeTest : public EngineTest {
protected:
    // Trace nodes hold a pointer to this list and write to it even from their destructors, so it
    // must outlive them.
    std::vector<std::string> trace;
    TraceNode* make(const std::string& name) { return TraceNode::create(name, &trace); }
    // Puts a space after each name, the last one included, which is why the expected strings end
    // with a space.
    static std::string names(const Node* parent) {
        std::string s;
        for (const Node* c : parent->children()) s += c->name() + " ";
        return s;
    }
};

TEST_F(NodeTest, ChildrenSortByLocalZThenArrival) {
    struct Case {
        std::vector<std::pair<const char*, int>> adds;
        const char* expected;
    };
    // In the second case "a" and "c" both have z 5 and "a" was added first, so the order is b
    // (-1), d (0), a, c. The third case has z values far apart, with the largest added first.
    const Case cases[] = {
        {{{"a", 0}, {"b", 0}, {"c", 0}}, "a b c "},
        {{{"a", 5}, {"b", -1}, {"c", 5}, {"d", 0}}, "b d a c "},
        {{{"a", 9999999}, {"b", 10000}, {"c", -10000}}, "c b a "},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        for (const auto& [name, z] : c.adds) parent->addChild(make(name), z);
        EXPECT_EQ(names(parent), c.expected);
    }
}

TEST_F(NodeTest, SetLocalZResortsAndKeepsArrival) {
    Node* parent = Node::create();
    Node* a = make("a");
    Node* b = make("b");
    Node* c = make("c");
    parent->addChild(a, 1);
    parent->addChild(b, 2);
    parent->addChild(c, 3);
    c->setLocalZ(1);
    EXPECT_EQ(names(parent), "a c b ");
    a->setLocalZ(2);
    // Equal z keeps the order of arrival, so a (first) goes before b.
    EXPECT_EQ(names(parent), "c a b ");
    EXPECT_EQ(a->localZ(), 2);
}

// Many z changes, adds and removals between two reads of the children give
// the order that moving each child at its change would have given: z, then
// arrival (a z change keeps the arrival).
TEST_F(NodeTest, ManyZChangesInOneFrameKeepZThenArrivalOrder) {
    struct Model {
        std::string name;
        int z;
        int arrival;
    };
    Node* parent = Node::create();
    std::vector<Model> model;
    std::vector<Node*> nodes;
    int arrivals = 0;
    // Keeps model and nodes in step: the same index means the same node in both, and the changes
    // below rely on that.
    auto add = [&](int z) {
        const std::string name = "n" + std::to_string(arrivals);
        Node* n = make(name);
        parent->addChild(n, z);
        model.push_back({name, z, arrivals++});
        nodes.push_back(n);
    };
    auto expected = [&] {
        std::vector<Model> sorted = model;
        std::sort(sorted.begin(), sorted.end(), [](const Model& a, const Model& b) {
            return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
        });
        std::string out;
        for (const Model& m : sorted) out += m.name + " ";
        return out;
    };
    for (int i = 0; i < 40; ++i) add(i % 5);
    // A fixed start value and unsigned arithmetic, which wraps in a defined way, give the same
    // sequence on every run, so a failing round can be repeated.
    unsigned pick = 12345;
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 30; ++k) {
            pick = pick * 1103515245u + 12345u;
            const size_t i = (pick >> 8) % nodes.size();
            // Gives z from -3 to 3: a remainder of 0 becomes -3 and 6 becomes 3. So few values for
            // 40 nodes force many ties, which only arrival can settle.
            const int z = static_cast<int>((pick >> 20) % 7) - 3;
            nodes[i]->setLocalZ(z);
            model[i].z = z;
        }
        // Joins and departures between the changes and the next read.
        add(round % 3);
        // One node joins and one leaves in each round, so the count stays at 40. The node is
        // removed from the parent before its pointer is erased from the list, and both lists lose
        // the same index.
        parent->removeChild(nodes[round]);
        model.erase(model.begin() + round);
        nodes.erase(nodes.begin() + round);
        ASSERT_EQ(names(parent), expected()) << "round " << round;
    }
    // Lookups see the new order too: the first of equal names in child order.
    nodes.front()->setName("twin");
    nodes.back()->setName("twin");
    // -100 is below all other z values in use, so the node at the back of the list becomes the
    // first child and wins the lookup.
    nodes.back()->setLocalZ(-100);
    EXPECT_EQ(parent->childByName("twin"), nodes.back());
}

TEST_F(NodeTest, LookupByTagAndNameStaysOnDirectChildren) {
    Node* root = Node::create();
    Node* mid = make("mid");
    Node* deep = make("deep");
    root->addChild(mid, 0, 1000);
    mid->addChild(deep, 0, 7);
    Node* second = make("mid");
    // Same name and same tag as the first child. Both lookups must return the one that comes first
    // in child order.
    root->addChild(second, 0, 1000);
    EXPECT_EQ(root->childByTag(1000), mid);
    EXPECT_EQ(root->childByName("mid"), mid);
    EXPECT_EQ(root->childByTag(7), nullptr);
    EXPECT_EQ(root->childByName("deep"), nullptr);
    EXPECT_EQ(mid->childByTag(7), deep);
    EXPECT_EQ(Node::create()->tag(), Node::kInvalidTag);
}

TEST_F(NodeTest, WorldTransformCases) {
    struct Case {
        const char* what;
        Vec2 pos, anchor;
        Size size;
        float sx, sy, rot;
        bool ignoreAnchor;
        Vec2 local, world;
    };
    // Scale about anchor: the anchor is (50,25) inside the node, scaled to (100,37.5), so the
    // corner is at (100 - 100, 100 - 37.5) = (0,62.5). In the last case the position places the
    // unscaled corner at (10,10), so the pivot is at (60,35), and doubling puts the corner at (60
    // - 100, 35 - 50) = (-40,-15).
    const Case cases[] = {
        {"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {0, 0}, {10, 20}},
        {"anchor centre", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {0, 0}, {50, 75}},
        {"scale about anchor",
         {100, 100},
         {0.5f, 0.5f},
         {100, 50},
         2,
         1.5f,
         0,
         false,
         {0, 0},
         {0, 62.5f}},
        {"mirror", {100, 100}, {0.5f, 0.5f}, {100, 50}, -1, 1, 0, false, {0, 0}, {150, 75}},
        {"clockwise 90", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
        {"ignore anchor places bottom-left",
         {10, 10},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         0,
         true,
         {0, 0},
         {10, 10}},
        {"ignore anchor still pivots scale",
         {10, 10},
         {0.5f, 0.5f},
         {100, 50},
         2,
         2,
         0,
         true,
         {0, 0},
         {-40, -15}},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        const Vec2 w = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.what;
        EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.what;
        // Goes back through the inverse, so the rounding of both conversions adds up and the
        // tolerance is wider than above.
        const Vec2 back = n->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.what;
        EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.what;
    }
}

TEST_F(NodeTest, NestedTransformAndBoundingBox) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize({10, 20});
    child->setPosition(5, 5);
    parent->addChild(child);
    // (10,20) plus the child's position is (15,25); doubled by the parent it is (30,50), and the
    // parent's position makes it (130,100).
    const Vec2 w = child->convertToWorldSpace({10, 20});
    EXPECT_FLOAT_EQ(w.x, 130.f);
    EXPECT_FLOAT_EQ(w.y, 100.f);
    // This box is in the parent's space, so the parent's scale of 2 does not show. It does in the
    // world box, where both the offset and the size are doubled.
    EXPECT_EQ(child->boundingBox(), Rect(5, 5, 10, 20));
    EXPECT_EQ(child->worldBoundingBox(), Rect(110, 60, 20, 40));
    // A collapsed node maps every point away; no rectangle contains it.
    parent->setScale(0.f);
    EXPECT_FALSE(Rect(-1e9f, -1e9f, 2e9f, 2e9f).containsPoint(child->convertToNodeSpace({0, 0})));
}

TEST_F(NodeTest, DisplayedOpacityFollowsCascade) {
    struct Case {
        uint8_t parent;
        bool cascade;
        uint8_t child;
        uint8_t displayed;
    };
    // With cascading on, the two values are multiplied as parts of 255: 50 x 128 / 255 is about
    // 25.1 and gives 25. With it off, the parent's 128 has no effect on the child.
    const Case cases[] = {
        {128, true, 255, 128}, {128, false, 255, 255}, {50, true, 128, 25}, {255, true, 77, 77}};
    for (const Case& c : cases) {
        Node* p = Node::create();
        Node* ch = Node::create();
        p->addChild(ch);
        p->setOpacity(c.parent);
        p->setCascadeOpacityEnabled(c.cascade);
        ch->setOpacity(c.child);
        EXPECT_EQ(ch->displayedOpacity(), c.displayed);
        // The inherited part goes only into the displayed value; the node's own opacity stays as
        // it was set.
        EXPECT_EQ(ch->opacity(), c.child);
    }
    Node* p = Node::create();
    Node* ch = Node::create();
    p->addChild(ch);
    p->setColor({255, 0, 128});
    p->setCascadeColorEnabled(true);
    EXPECT_EQ(ch->displayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTest, EnterParentsFirstExitChildrenFirst) {
    Scene* scene = enginetest::runScene();
    TraceNode* a = make("a");
    TraceNode* b = make("b");
    // Joined before "a" is in the running scene, so nothing is traced yet. Adding "a" below then
    // enters both nodes, the parent first.
    a->addChild(b);
    scene->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    a->removeFromParent();
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(trace, (std::vector<std::string>{"enter a", "enter b", "exit b", "exit a"}));
}

TEST_F(NodeTest, RemovedNodeDiesAtTheEndOfTheFrame) {
    Scene* scene = enginetest::runScene();
    Node* n = make("n");
    scene->addChild(n);
    // Lets the frame of creation pass, so the delay seen below belongs to the removal and not to
    // the node being new.
    testkit::advanceFrames(1);
    scene->removeChild(n);
    EXPECT_TRUE(std::find(trace.begin(), trace.end(), "~n") == trace.end());
    testkit::advanceFrames(1);
    EXPECT_EQ(trace.back(), "~n");
}

TEST_F(NodeTest, ChildrenAreReleasedAfterTheOwnerInChildOrder) {
    struct Owner : TraceNode {
        ~Owner() override { trace->push_back("owner body"); }
        std::vector<std::string>* trace = nullptr;
    };
    auto* owner = createWithInit<Owner>();
    owner->trace = &trace;
    owner->addChild(make("first"), 5);
    owner->addChild(make("second"), 9);
    // With this reference taken and the pool drained, the test is the last holder of the owner and
    // the owner the last holder of its children. The release() below therefore destroys everything
    // on the spot, in an order that can be traced.
    owner->retain();
    AutoreleasePool::getInstance().drain();
    trace.clear();
    owner->release();
    // A derived destructor's body runs before the base class is torn down, so code in ~Owner can
    // still use its children.
    EXPECT_EQ(trace, (std::vector<std::string>{"owner body", "~first", "~second"}));
}

TEST_F(NodeTest, BadAddsAreLoggedAndIgnored) {
    Node* p1 = Node::create();
    Node* p2 = Node::create();
    Node* c = make("c");
    p1->addChild(c);
    p2->addChild(c);
    EXPECT_EQ(c->parent(), p1);
    EXPECT_EQ(p2->childCount(), 0u);
    EXPECT_TRUE(LogCapture::contains("already has a parent"));
    // "c" is already below p1, so this add would close a loop, and a walk through the tree would
    // never end.
    c->addChild(p1);
    EXPECT_EQ(p1->parent(), nullptr);
    EXPECT_TRUE(LogCapture::contains("below itself"));
    p1->addChild(nullptr);
    EXPECT_EQ(p1->childCount(), 1u);
}

TEST_F(NodeTest, RemoveByTagAndAll) {
    Node* p = Node::create();
    p->addChild(make("a"), 0, 1);
    p->addChild(make("b"), 0, 2);
    p->addChild(make("c"), 0, 3);
    p->removeChildByTag(2);
    EXPECT_EQ(names(p), "a c ");
    p->removeChildByTag(42);
    EXPECT_TRUE(LogCapture::contains("no child with tag 42"));
    p->removeAllChildren();
    EXPECT_EQ(p->childCount(), 0u);
}

TEST_F(NodeTest, UserObjectIsRetainedRawDataIsNot) {
    int deaths = 0;
    struct Payload : Ref {
        int* deaths;
        explicit Payload(int* d) : deaths(d) {}
        ~Payload() override { ++*deaths; }
        bool init() { return true; }
    };
    Node* n = Node::create();
    // Keeps the node alive through both drains, so that a payload can die only by being replaced
    // or together with its node.
    n->retain();
    n->setUserObject(createWithInit<Payload>(&deaths));
    int raw = 5;
    n->setUserData(&raw);
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(n->userData(), &raw);
    n->setUserObject(nullptr);
    // Clearing the slot gives up the node's reference at once, without waiting for a drain.
    EXPECT_EQ(deaths, 1);
    n->setUserObject(createWithInit<Payload>(&deaths));
    AutoreleasePool::getInstance().drain();
    n->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(NodeTest, CleanupStopsForGoodWithoutCleanupPausesUntilReentry) {
    struct Case {
        bool cleanup;
        int ticksAfterReentry;
        size_t actionsAfterReentry;
    };
    // With cleanup the timer and the action are gone after re-entry. Without it they were only
    // paused, and the 3 frames after re-entry give 3 ticks.
    for (const Case& c : {Case{true, 0, 0u}, Case{false, 3, 1u}}) {
        Scene* scene = enginetest::runScene();
        TraceNode* n = make("n");
        scene->addChild(n);
        n->schedule(&TraceNode::tick, 0.f);
        // Ten seconds is far longer than the few frames run here, so the action cannot leave the
        // count by finishing.
        n->runAction(MoveAction::by(10.f, {100, 0}));
        testkit::advanceFrames(2);
        // Holds the node while no parent does. It is released only after the scene has taken it
        // back; otherwise the removal could destroy it.
        n->retain();
        n->removeFromParent(c.cleanup);
        const int ticks = n->ticks;
        testkit::advanceFrames(5);
        EXPECT_EQ(n->ticks, ticks) << "held while out of the tree";
        scene->addChild(n);
        n->release();
        testkit::advanceFrames(3);
        EXPECT_EQ(n->ticks - ticks, c.ticksAfterReentry) << c.cleanup;
        EXPECT_EQ(n->numberOfRunningActions(), c.actionsAfterReentry) << c.cleanup;
        // Starts the second case from a fresh engine, without the scene, timer or action of the
        // first.
        testkit::resetEngine();
    }
}

TEST_F(NodeTest, NonFinitePositionOrRotationIsLogged) {
    Node* n = Node::create();
    // The name is set first because the log line quotes it, which is how a bad value is traced to
    // its node.
    n->setName("bad");
    n->setPosition(std::numeric_limits<float>::quiet_NaN(), 0.f);
    EXPECT_TRUE(LogCapture::contains("node 'bad': non-finite position"));
    n->setRotation(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(LogCapture::contains("node 'bad': non-finite rotation"));
}

}  // namespace
