/*
 * Turns layout XML into node trees in two stages. Parsing checks the text against tables of known
 * kinds and attributes and fills a LayoutDesc, collecting problems as it goes; no node exists yet.
 * Building starts at load, whose Builder asks LayoutCache for the description, and on a miss the
 * cache calls back into readDescription here. For each node description the Builder makes the
 * node, applies the shared attributes and adds the children, in that order, and a "file" node runs
 * the same path for another layout. Cached descriptions are shared and constant, so building does
 * not change them.
 */
#include "engine/LayoutLoader.h"

#include "engine/FileUtils.h"
#include "engine/FrameCache.h"
#include "engine/LayoutCache.h"
#include "engine/Log.h"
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

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace engine {

namespace {

// Far above any editor's export rate; it keeps frame counts in range.
constexpr float kMaxFps = 1000.f;

// A name that is neither here nor listed for its kind in kindAttributes is reported and dropped by
// parseNode, so an attribute that make or valuesOf newly reads must be listed first or it will
// look absent.
const std::set<std::string>& sharedAttributes() {
    static const std::set<std::string> s = {
        "kind",  "name", "pos",     "anchor",    "size",    "scale",
        "rot",   "z",    "visible", "opacity",   "cascade", "ignoreAnchor",
        "touch", "tag",  "swallow", "propagate", "enabled", "percentSize"};
    return s;
}

// The keys also define which kinds are known. Each has a branch in make except "node", which takes
// the plain Node at its end, so a new kind needs an entry here and a branch there.
const std::map<std::string, std::set<std::string>>& kindAttributes() {
    static const std::map<std::string, std::set<std::string>> k = {
        {"panel", {"color", "bgOpacity"}},
        {"node", {}},
        {"sprite", {"src", "frame", "flipX"}},
        {"image", {"src", "adapt", "flipX"}},
        {"button", {"normal", "pressed", "disabled", "title", "titleSize", "zoom"}},
        {"text", {"text", "font", "fontSize", "color", "autoSize"}},
        {"bmtext", {"text", "font"}},
        {"field", {"text", "placeholder", "maxLen", "password", "fontSize"}},
        {"checkbox", {"selected", "normal", "cross"}},
        {"loadingbar", {"src", "percent", "dir"}},
        {"list", {"dir", "margin", "bounce", "gravity"}},
        {"scroll", {"inner", "dir", "bounce", "bgScale9"}},
        {"file", {"src"}},
    };
    return k;
}

const std::set<std::string>& trackProps() {
    static const std::set<std::string> p = {"opacity", "visible", "pos", "scale", "rot"};
    return p;
}

std::string where(const std::string& what, const tinyxml2::XMLElement* el) {
    return what + ":" + std::to_string(el->GetLineNum());
}

bool readInt(const tinyxml2::XMLElement* el, const char* name, int& out) {
    return el->QueryIntAttribute(name, &out) == tinyxml2::XML_SUCCESS;
}

// Takes exactly two numbers: "570,120" gives (570, 120), while "570" or "1,2,3" returns false and
// leaves `out` alone. An absent attribute reads as empty text, gives no numbers and fails the same
// way.
bool readVec2(const LayoutNodeDesc& d, const char* key, Vec2& out) {
    std::vector<float> v = LayoutLoader::parseNumbers(d.attr(key));
    if (v.size() != 2) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool readFloat(const LayoutNodeDesc& d, const char* key, float& out) {
    std::vector<float> v = LayoutLoader::parseNumbers(d.attr(key));
    if (v.size() != 1) return false;
    out = v[0];
    return true;
}

// The fallback is for an absent attribute only. One that is present is true for "1", "true" or
// "yes", spelt exactly so; "True" or an empty value gives false even when the fallback is true.
bool readBool(const LayoutNodeDesc& d, const char* key, bool fallback) {
    if (!d.has(key)) return fallback;
    std::string v = d.attr(key);
    return v == "1" || v == "true" || v == "yes";
}

std::optional<Vec2> vec2Of(const LayoutNodeDesc& d, const char* key) {
    Vec2 v;
    if (readVec2(d, key, v)) return v;
    return std::nullopt;
}

std::optional<float> floatOf(const LayoutNodeDesc& d, const char* key) {
    float f = 0.f;
    if (readFloat(d, key, f)) return f;
    return std::nullopt;
}

std::optional<bool> boolOf(const LayoutNodeDesc& d, const char* key) {
    if (!d.has(key)) return std::nullopt;
    return readBool(d, key, false);
}

// Read once here, so that building a node from a cached file reads no text.
LayoutNodeValues valuesOf(const LayoutNodeDesc& d) {
    LayoutNodeValues v;
    v.name = d.attr("name");
    v.size = vec2Of(d, "size");
    v.anchor = vec2Of(d, "anchor");
    v.pos = vec2Of(d, "pos");
    v.percentSize = vec2Of(d, "percentSize");
    v.inner = vec2Of(d, "inner");
    v.scale = LayoutLoader::parseNumbers(d.attr("scale"));
    v.rot = floatOf(d, "rot");
    v.opacity = floatOf(d, "opacity");
    v.tag = floatOf(d, "tag");
    v.z = floatOf(d, "z");
    v.ignoreAnchor = boolOf(d, "ignoreAnchor");
    v.visible = boolOf(d, "visible");
    v.cascade = boolOf(d, "cascade");
    v.touch = boolOf(d, "touch");
    v.swallow = boolOf(d, "swallow");
    v.propagate = boolOf(d, "propagate");
    v.enabled = boolOf(d, "enabled");
    return v;
}

// Fills `out` from one <node> element and recurses into its children. Problems do not stop it: a
// node of unknown kind keeps its shared attributes and children and later becomes a plain Node.
// The root has depth 0 and a node at depth 200 gets no children, so a file gives at most 201
// levels.
void parseNode(const tinyxml2::XMLElement* el, const std::string& what, LayoutNodeDesc& out,
               std::vector<std::string>& problems, int depth) {
    out.line = el->GetLineNum();
    out.kind = el->Attribute("kind") ? el->Attribute("kind") : "";
    const auto& kinds = kindAttributes();
    auto kindIt = kinds.find(out.kind);
    if (kindIt == kinds.end()) {
        problems.push_back(where(what, el) + ": unknown node kind \"" + out.kind + "\"");
    }
    for (const auto* a = el->FirstAttribute(); a; a = a->Next()) {
        std::string key = a->Name();
        bool known =
            sharedAttributes().count(key) || (kindIt != kinds.end() && kindIt->second.count(key));
        if (!known) {
            problems.push_back(where(what, el) + ": unknown attribute \"" + key + "\" on kind \"" +
                               out.kind + "\"");
            continue;
        }
        out.attrs[key] = a->Value();
    }
    // Must follow the attribute loop, since it reads the values from `out.attrs`.
    out.values = valuesOf(out);
    for (const auto* c = el->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (std::strcmp(c->Name(), "node") != 0) {
            problems.push_back(where(what, c) + ": unknown element <" + c->Name() + "> in a node");
            continue;
        }
        // Nesting this deep only comes from a damaged file; keep the stack safe.
        if (depth >= 200) {
            problems.push_back(where(what, c) + ": nodes nested too deeply");
            continue;
        }
        out.children.emplace_back();
        // The reference to children.back() stays valid during the call, because the recursion
        // grows the new node's own children and not this vector.
        parseNode(c, what, out.children.back(), problems, depth + 1);
    }
}

// A frame rate the timeline can count frames with: above 0 and at most
// kMaxFps. Anything else (a huge or non-numeric value would make the frame
// count meaningless) is a problem, and `fps` keeps what it had.
void readFps(const tinyxml2::XMLElement* el, const std::string& what, float& fps,
             std::vector<std::string>& problems) {
    // An absent fps is not a problem: the default of 60, or the rate <layout> gave, stands.
    if (!el->Attribute("fps")) return;
    float read = 0.f;
    if (el->QueryFloatAttribute("fps", &read) == tinyxml2::XML_SUCCESS && read > 0.f &&
        read <= kMaxFps) {
        fps = read;
        return;
    }
    problems.push_back(where(what, el) + ": fps \"" + el->Attribute("fps") +
                       "\" is not a frame rate above 0 and at most " +
                       std::to_string(static_cast<int>(kMaxFps)));
}

// Adds to `out` rather than replacing it, so the clips and tracks of a second <timeline> join
// those of the first, while a valid duration or fps overrides the earlier one. A faulty clip,
// track or key is reported and left out; the rest is kept.
void parseTimeline(const tinyxml2::XMLElement* el, const std::string& what, TimelineData& out,
                   std::vector<std::string>& problems) {
    for (const auto* a = el->FirstAttribute(); a; a = a->Next()) {
        if (std::strcmp(a->Name(), "duration") != 0 && std::strcmp(a->Name(), "fps") != 0) {
            problems.push_back(where(what, el) + ": unknown attribute \"" + a->Name() +
                               "\" on <timeline>");
        }
    }
    readInt(el, "duration", out.duration);
    readFps(el, what, out.fps, problems);
    for (const auto* c = el->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (std::strcmp(c->Name(), "clip") == 0) {
            TimelineClip clip;
            clip.name = c->Attribute("name") ? c->Attribute("name") : "";
            // The tests run left to right, so start and end are filled by the time they are
            // compared. A clip from 10 to 10 passes; one from 10 to 5 does not.
            if (clip.name.empty() || !readInt(c, "start", clip.start) ||
                !readInt(c, "end", clip.end) || clip.start < 0 || clip.end < clip.start) {
                problems.push_back(where(what, c) + ": clip needs a name and 0 <= start <= end");
                continue;
            }
            for (const auto* a = c->FirstAttribute(); a; a = a->Next()) {
                std::string key = a->Name();
                if (key != "name" && key != "start" && key != "end") {
                    problems.push_back(where(what, c) + ": unknown attribute \"" + key +
                                       "\" on <clip>");
                }
            }
            out.clips.push_back(clip);
        } else if (std::strcmp(c->Name(), "track") == 0) {
            TimelineTrack track;
            track.node = c->Attribute("node") ? c->Attribute("node") : "";
            track.prop = c->Attribute("prop") ? c->Attribute("prop") : "";
            if (track.node.empty() || !trackProps().count(track.prop)) {
                problems.push_back(where(what, c) +
                                   ": track needs a node and a known prop, not \"" + track.prop +
                                   "\"");
                continue;
            }
            for (const auto* k = c->FirstChildElement(); k; k = k->NextSiblingElement()) {
                TimelineKey key;
                const char* v = k->Attribute("v");
                if (std::strcmp(k->Name(), "key") != 0 || !readInt(k, "f", key.frame) || !v) {
                    problems.push_back(where(what, k) +
                                       ": a track holds <key f=\"..\" v=\"..\"/> only");
                    continue;
                }
                // Both forms are kept: "0,50" also gives the numbers 0 and 50, while a word such
                // as "true" gives none and survives only as text.
                key.value = v;
                key.numbers = LayoutLoader::parseNumbers(key.value);
                track.keys.push_back(key);
            }
            // The file may list keys in any order. The stable sort keeps keys on the same frame in
            // file order: frames 10, 0, 10 become 0, then the first 10, then the second.
            std::stable_sort(
                track.keys.begin(), track.keys.end(),
                [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
            out.tracks.push_back(std::move(track));
        } else {
            problems.push_back(where(what, c) + ": unknown element <" + c->Name() +
                               "> in a timeline");
        }
    }
}

}  // namespace

std::string LayoutNodeDesc::attr(const std::string& key, const std::string& fallback) const {
    auto it = attrs.find(key);
    return it == attrs.end() ? fallback : it->second;
}

// The first clip of that name wins, as parsing does not reject duplicates. The pointer leads into
// `clips`, so it holds only while that vector is unchanged; null means there is no such clip.
const TimelineClip* TimelineData::findClip(const std::string& name) const {
    for (const auto& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

// Reads until the text ends or something that is not a number follows, and keeps what it found
// before that. For "570,120" strtof stops at the comma with 570, the comma is skipped and 120
// follows. "12px" gives 12 alone and "px" gives nothing. strtof also accepts "nan" and "inf",
// which is why toByte and toInt check their range.
std::vector<float> LayoutLoader::parseNumbers(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        float f = std::strtof(p, &end);
        // Nothing was converted; without this exit the loop would not advance.
        if (end == p) break;
        out.push_back(f);
        p = end;
        while (*p == ',' || *p == ' ') ++p;
    }
    return out;
}

// "LayerX.csb" loses its last four characters and gives "layouts/LayerX.xml"; a name with another
// ending keeps it, so "a.xml" gives "layouts/a.xml". The strict size test leaves a bare ".csb" as
// it is.
std::string LayoutLoader::pathFor(const std::string& name) {
    static const std::string kGameSuffix = ".csb";
    std::string base = name;
    if (base.size() > kGameSuffix.size() &&
        base.compare(base.size() - kGameSuffix.size(), kGameSuffix.size(), kGameSuffix) == 0) {
        base.resize(base.size() - kGameSuffix.size());
        base += ".xml";
    }
    return "layouts/" + base;
}

// False comes only from text that is not well-formed or whose top element is not <layout>; other
// faults go to `problems` and still give true. A file without a root node is accepted too, with
// hasRoot left false. `what` only labels the messages.
bool LayoutLoader::parse(const std::string& xml, const std::string& what, LayoutDesc& out,
                         std::vector<std::string>& problems) {
    out = LayoutDesc{};
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        problems.push_back(what + ": not well-formed XML (" + doc.ErrorStr() + ")");
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "layout") != 0) {
        problems.push_back(what + ": the top element is not <layout>");
        return false;
    }
    for (const auto* a = root->FirstAttribute(); a; a = a->Next()) {
        if (std::strcmp(a->Name(), "fps") != 0) {
            problems.push_back(where(what, root) + ": unknown attribute \"" + a->Name() +
                               "\" on <layout>");
        }
    }
    // The layout's rate is read before its children, so a valid fps on <timeline> wins: 30 here
    // and 24 there gives 24.
    readFps(root, what, out.timeline.fps, problems);
    for (const auto* c = root->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (std::strcmp(c->Name(), "node") == 0) {
            // Only the first root is kept; parsing a second one into `out.root` would mix its
            // attributes and children with those of the first.
            if (out.hasRoot) {
                problems.push_back(where(what, c) + ": a layout has one root node");
                continue;
            }
            out.hasRoot = true;
            parseNode(c, what, out.root, problems, 0);
        } else if (std::strcmp(c->Name(), "timeline") == 0) {
            parseTimeline(c, what, out.timeline, problems);
        } else {
            problems.push_back(where(what, c) + ": unknown element <" + c->Name() + ">");
        }
    }
    return true;
}

bool LayoutLoader::readDescription(const std::string& name, LayoutDesc& out) {
    out = LayoutDesc{};
    std::string path = pathFor(name);
    if (name.empty() || !FileUtils::getInstance().isFileExist(path)) {
        log("layout: cannot find \"%s\" (%s)", name.c_str(), path.c_str());
        return false;
    }
    std::vector<std::string> problems;
    bool ok = parse(FileUtils::getInstance().getStringFromFile(path), path, out, problems);
    for (const auto& p : problems) log("layout: %s", p.c_str());
    if (!ok) out = LayoutDesc{};
    return ok;
}

}  // namespace engine

namespace engine {

namespace {

// Out-of-range or NaN numbers from a damaged file must not reach an
// undefined float-to-integer conversion.
uint8_t toByte(float f) {
    // Written as !(f > 0) so that NaN, for which the comparison is false, gives 0 along with the
    // negatives. 300 gives 255 and 127.9 gives 127.
    return !(f > 0.f) ? 0 : (f >= 255.f ? 255 : static_cast<uint8_t>(f));
}

int toInt(float f) {
    // The bounds lie just inside the range of a 32-bit int. NaN and anything beyond them give 0,
    // not the nearest limit; -3.7 gives -3.
    if (!(f > -2.1e9f && f < 2.1e9f)) return 0;
    return static_cast<int>(f);
}

bool readColor(const LayoutNodeDesc& d, const char* key, Color3B& out) {
    std::vector<float> v = LayoutLoader::parseNumbers(d.attr(key));
    if (v.size() != 3) return false;
    out = Color3B(toByte(v[0]), toByte(v[1]), toByte(v[2]));
    return true;
}

ui::ScrollDirection scrollDirection(const std::string& dir, ui::ScrollDirection fallback) {
    if (dir == "v" || dir == "vertical") return ui::ScrollDirection::Vertical;
    if (dir == "h" || dir == "horizontal") return ui::ScrollDirection::Horizontal;
    if (dir == "both") return ui::ScrollDirection::Both;
    if (dir == "none") return ui::ScrollDirection::None;
    return fallback;
}

// Builds one tree for one load call. Its only state is the list of layouts being built, outermost
// first, shared by the nested loadFile calls that "file" nodes make.
class Builder {
public:
    ui::Layout* loadFile(const std::string& name);

private:
    Node* build(const LayoutNodeDesc& d, const std::string& file);
    Node* make(const LayoutNodeDesc& d, const std::string& file);
    void applyShared(Node* node, const LayoutNodeDesc& d);
    void addChildren(Node* node, const LayoutNodeDesc& d, const std::string& file);
    std::vector<std::string> _loading;
};

ui::Layout* Builder::loadFile(const std::string& name) {
    // Catches an include cycle by name: if A includes B and B includes A, `_loading` holds A and B
    // when A comes up again, and the empty panel ends the recursion.
    for (const auto& open : _loading) {
        if (open == name) {
            log("layout: \"%s\" includes itself; an empty panel stands in", name.c_str());
            return ui::Layout::create();
        }
    }
    // Holding the shared pointer keeps the description alive during the build, even if the cache
    // drops it meanwhile.
    std::shared_ptr<const LayoutDesc> desc = LayoutCache::getInstance().description(name);
    if (!desc || !desc->hasRoot) return ui::Layout::create();
    // The name is listed only while its tree is built, so the same file may be included several
    // times side by side.
    _loading.push_back(name);
    Node* root = build(desc->root, name);
    _loading.pop_back();
    if (auto* layout = dynamic_cast<ui::Layout*>(root)) return layout;
    // The game takes a layout as the root; another kind sits in one of its size.
    log("layout: the root of \"%s\" is not a panel; it is wrapped in one", name.c_str());
    ui::Layout* wrapper = ui::Layout::create(root->contentSize());
    wrapper->addChild(root);
    return wrapper;
}

// Creates the node and sets what is particular to its kind; the shared attributes follow in
// applyShared. Absent or malformed numbers and colors are skipped, so the widget keeps its own
// default. `file` serves the log message here, and a nested layout passes its own name.
Node* Builder::make(const LayoutNodeDesc& d, const std::string& file) {
    const std::string& k = d.kind;
    float f = 0.f;
    Color3B color;
    if (k == "panel") {
        ui::Layout* l = ui::Layout::create();
        if (readColor(d, "color", color)) l->setBackgroundColor(color);
        if (readFloat(d, "bgOpacity", f)) l->setBackgroundOpacity(toByte(f));
        return l;
    }
    if (k == "sprite") {
        Sprite* s = Sprite::create();
        if (d.has("frame")) {
            SpriteFrame* frame = FrameCache::getInstance().getSpriteFrameByName(d.attr("frame"));
            if (!frame)
                log("layout: %s:%d: no sprite frame \"%s\"", file.c_str(), d.line,
                    d.attr("frame").c_str());
            s->setSpriteFrame(frame);
        } else {
            s->setTexture(d.attr("src"));
        }
        s->setFlippedX(readBool(d, "flipX", false));
        return s;
    }
    if (k == "image") {
        ui::ImageView* v = ui::ImageView::create();
        v->setAdaptToContent(readBool(d, "adapt", true));
        v->loadTexture(d.attr("src"));
        v->setFlippedX(readBool(d, "flipX", false));
        return v;
    }
    if (k == "button") {
        ui::Button* b = ui::Button::create();
        b->loadTextures(d.attr("normal"), d.attr("pressed"), d.attr("disabled"));
        b->setTitleText(d.attr("title"));
        if (readFloat(d, "titleSize", f)) b->setTitleFontSize(f);
        b->setPressedActionEnabled(readBool(d, "zoom", false));
        return b;
    }
    if (k == "text") {
        ui::Text* t = ui::Text::create();
        t->setFontName(d.attr("font"));
        if (readFloat(d, "fontSize", f)) t->setFontSize(f);
        if (readColor(d, "color", color)) t->setTextColor(color);
        t->setAutoSize(readBool(d, "autoSize", true));
        t->setString(d.attr("text"));
        return t;
    }
    if (k == "bmtext") return ui::BitmapText::create(d.attr("text"), d.attr("font"));
    if (k == "field") {
        ui::TextField* t = ui::TextField::create();
        t->setString(d.attr("text"));
        t->setPlaceholder(d.attr("placeholder"));
        if (readFloat(d, "maxLen", f)) t->setMaxLength(toInt(f));
        t->setPasswordEnabled(readBool(d, "password", false));
        if (readFloat(d, "fontSize", f)) t->setFontSize(f);
        return t;
    }
    if (k == "checkbox") {
        ui::CheckBox* c = ui::CheckBox::create();
        c->setSelected(readBool(d, "selected", false));
        c->setPictures(d.attr("normal"), d.attr("cross"));
        return c;
    }
    if (k == "loadingbar") {
        ui::LoadingBar* bar = ui::LoadingBar::create();
        bar->loadTexture(d.attr("src"));
        if (readFloat(d, "percent", f)) bar->setPercent(f);
        bar->setDirection(d.attr("dir") == "right" ? ui::LoadingBarDirection::Right
                                                   : ui::LoadingBarDirection::Left);
        return bar;
    }
    if (k == "list" || k == "scroll") {
        ui::ScrollView* v = nullptr;
        if (k == "list") {
            ui::ListView* list = ui::ListView::create();
            if (readFloat(d, "margin", f)) list->setItemsMargin(f);
            static const std::map<std::string, ui::ListGravity> kGravity = {
                {"left", ui::ListGravity::Left},
                {"right", ui::ListGravity::Right},
                {"center", ui::ListGravity::CenterHorizontal},
                {"top", ui::ListGravity::Top},
                {"bottom", ui::ListGravity::Bottom},
                {"middle", ui::ListGravity::CenterVertical}};
            auto g = kGravity.find(d.attr("gravity"));
            if (g != kGravity.end()) list->setGravity(g->second);
            v = list;
        } else {
            v = ui::ScrollView::create();
            v->setBackgroundScale9Enabled(readBool(d, "bgScale9", false));
        }
        v->setDirection(scrollDirection(d.attr("dir"), ui::ScrollDirection::Vertical));
        v->setBounceEnabled(readBool(d, "bounce", false));
        return v;
    }
    if (k == "file") return loadFile(d.attr("src"));
    // Reached by "node" and by the kinds parseNode reported as unknown, so their children still
    // have a parent.
    return Node::create();
}

// An included panel passes through here twice: first with its own file's root, then with the
// including node. When visible is absent, `!nested || node->isVisible()` gives true for an
// ordinary node but the current state for an include, so a sub-layout hidden by its own file stays
// hidden.
void Builder::applyShared(Node* node, const LayoutNodeDesc& d) {
    // A sub-layout keeps what its own file says unless the including node
    // says otherwise; other nodes start from the format's defaults.
    const bool nested = d.kind == "file";
    const LayoutNodeValues& v = d.values;
    auto* widget = dynamic_cast<ui::Widget*>(node);
    node->setName(v.name);
    if (v.size) node->setContentSize(Size(v.size->x, v.size->y));
    if (v.anchor) node->setAnchorPoint(*v.anchor);
    node->setIgnoreAnchorPointForPosition(
        v.ignoreAnchor.value_or(nested && node->isIgnoreAnchorPointForPosition()));
    if (v.pos) node->setPosition(*v.pos);
    // One number scales both axes, two give x and y; any other count leaves the scale alone.
    if (v.scale.size() == 1) node->setScale(v.scale[0]);
    if (v.scale.size() == 2) node->setScale(v.scale[0], v.scale[1]);
    if (v.rot) node->setRotation(*v.rot);
    node->setVisible(v.visible.value_or(!nested || node->isVisible()));
    if (v.opacity) node->setOpacity(toByte(*v.opacity));
    // Loaded nodes cascade their opacity unless the file says otherwise.
    node->setCascadeOpacityEnabled(v.cascade.value_or(!nested || node->isCascadeOpacityEnabled()));
    if (v.tag) node->setTag(toInt(*v.tag));
    if (!widget) return;
    // Unlike the three flags below, touch has no common default: a widget keeps what it has unless
    // the file sets it.
    widget->setTouchEnabled(v.touch.value_or(widget->isTouchEnabled()));
    widget->setSwallowTouches(v.swallow.value_or(!nested || widget->isSwallowTouches()));
    widget->setPropagateTouchEvents(
        v.propagate.value_or(!nested || widget->isPropagateTouchEvents()));
    widget->setEnabled(v.enabled.value_or(!nested || widget->isEnabled()));
    if (v.percentSize) widget->setSizePercent(*v.percentSize);
    if (d.kind == "scroll" && v.inner) {
        if (auto* scroll = dynamic_cast<ui::ScrollView*>(node)) {
            scroll->setInnerContainerSize(Size(v.inner->x, v.inner->y));
        }
    }
}

// A "file" node may have children too; they join the sub-layout's top panel after those from its
// own file.
void Builder::addChildren(Node* node, const LayoutNodeDesc& d, const std::string& file) {
    if (d.children.empty()) return;
    auto* list = d.kind == "list" ? dynamic_cast<ui::ListView*>(node) : nullptr;
    for (const auto& c : d.children) {
        Node* child = build(c, file);
        // The parent applies z, as applyShared does not set it. Without one it is 0, and 2.7 is
        // cut to 2.
        int localZ = c.values.z ? toInt(*c.values.z) : 0;
        auto* item = list ? dynamic_cast<ui::Widget*>(child) : nullptr;
        // Only widgets become list items; another child of a list goes through addChild below.
        // pushBackCustomItem is given no z, so it is set on the item first.
        if (item) {
            child->setLocalZ(localZ);
            list->pushBackCustomItem(item);
        } else {
            // A scroll view takes the child into its inner container itself.
            node->addChild(child, localZ);
        }
    }
}

Node* Builder::build(const LayoutNodeDesc& d, const std::string& file) {
    Node* node = make(d, file);
    applyShared(node, d);
    addChildren(node, d, file);
    return node;
}

}  // namespace

// A new Builder per call starts with an empty `_loading`, so separate loads do not take each other
// for a cycle.
ui::Layout* LayoutLoader::load(const std::string& name) {
    Builder builder;
    return builder.loadFile(name);
}

}  // namespace engine
