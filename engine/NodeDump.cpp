/*
 * Writes a subtree as text, depth first, into one string passed down the recursion. For each node,
 * dump asks nodeKind and nodeText for the parts that depend on its class, and both find them by
 * testing the dynamic type. A class without a test of its own takes the word of the first listed
 * base it matches, or "node" if there is none.
 */
#include "engine/NodeDump.h"

#include "engine/ClippingGroup.h"
#include "engine/ColorLayer.h"
#include "engine/DrawNode.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ParticleBatch.h"
#include "engine/ParticleEmitter.h"
#include "engine/RadialProgress.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TrueTypeLabel.h"

#include <cstdio>

namespace engine {

namespace {

template <class T>
bool is(const Node* n) {
    return dynamic_cast<const T*>(n) != nullptr;
}

// %g keeps six significant digits and drops trailing zeros: 100 prints as "100", 0.5 as "0.5" and
// 1234567 as "1.23457e+06". Differences beyond the sixth digit do not show in a dump.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

void dump(const Node* node, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += node->name().empty() ? "-" : node->name();
    out += " [" + nodeKind(node) + "]";
    out += " pos=(" + number(node->positionX()) + "," + number(node->positionY()) + ")";
    out += " size=(" + number(node->contentSize().width) + "," +
           number(node->contentSize().height) + ")";
    out += std::string(" visible=") + (node->isVisible() ? "1" : "0");
    out += " z=" + std::to_string(node->localZ());
    std::string text;
    if (nodeText(node, text)) out += " text=\"" + text + "\"";
    out += "\n";
    // children() settles pending z changes first, so the lines follow the current order.
    for (const Node* child : node->children()) dump(child, depth + 1, out);
}

}  // namespace

// A test on a base class also matches everything derived from it, so a new kind goes above its
// bases; below them its word would never be returned.
std::string nodeKind(const Node* n) {
    // Most derived kinds first.
    if (is<ui::ListView>(n)) return "list";
    if (is<ui::ScrollView>(n)) return "scroll";
    if (is<ui::Layout>(n)) return "panel";
    if (is<ui::Button>(n)) return "button";
    if (is<ui::Text>(n)) return "text";
    if (is<ui::BitmapText>(n)) return "bmtext";
    if (is<ui::ImageView>(n)) return "image";
    if (is<ui::TextField>(n)) return "field";
    if (is<ui::CheckBox>(n)) return "checkbox";
    if (is<ui::LoadingBar>(n)) return "loadingbar";
    if (is<ui::Widget>(n)) return "widget";
    if (is<ui::TrueTypeLabel>(n)) return "label";
    if (is<Sprite>(n)) return "sprite";
    if (is<RadialProgress>(n)) return "radial";
    if (is<ClippingGroup>(n)) return "clipping";
    if (is<ColorLayer>(n)) return "colorlayer";
    if (is<DrawNode>(n)) return "draw";
    if (is<ParticleEmitter>(n)) return "particles";
    if (is<ParticleBatch>(n)) return "particlebatch";
    if (is<Scene>(n)) return "scene";
    if (is<Layer>(n)) return "layer";
    // A null pointer ends here too, since every cast of it gives null.
    return "node";
}

// On false, out is left untouched. A text node with an empty string still returns true, so its
// line carries text="".
bool nodeText(const Node* n, std::string& out) {
    if (const auto* t = dynamic_cast<const ui::Text*>(n)) {
        out = t->getString();
    } else if (const auto* b = dynamic_cast<const ui::BitmapText*>(n)) {
        out = b->getString();
    } else if (const auto* l = dynamic_cast<const ui::TrueTypeLabel*>(n)) {
        out = l->getString();
    } else if (const auto* f = dynamic_cast<const ui::TextField*>(n)) {
        out = f->getString();
    } else if (const auto* btn = dynamic_cast<const ui::Button*>(n)) {
        out = btn->titleText();
    } else {
        return false;
    }
    return true;
}

std::string dumpNodeTree(const Node* root) {
    std::string out;
    // A null root gives an empty string.
    if (root) dump(root, 0, out);
    return out;
}

}  // namespace engine
