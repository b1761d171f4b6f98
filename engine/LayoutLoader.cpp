#include "engine/LayoutLoader.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace engine {

namespace {

const std::set<std::string>& sharedAttributes() {
    static const std::set<std::string> s = {
        "kind", "name",    "pos",       "anchor",  "size",         "scale", "rot",
        "z",    "visible", "opacity",   "cascade", "ignoreAnchor", "touch", "tag",
        "user", "swallow", "propagate", "enabled", "percentSize"};
    return s;
}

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
        parseNode(c, what, out.children.back(), problems, depth + 1);
    }
}

void parseTimeline(const tinyxml2::XMLElement* el, const std::string& what, TimelineData& out,
                   std::vector<std::string>& problems) {
    for (const auto* a = el->FirstAttribute(); a; a = a->Next()) {
        if (std::strcmp(a->Name(), "duration") != 0 && std::strcmp(a->Name(), "fps") != 0) {
            problems.push_back(where(what, el) + ": unknown attribute \"" + a->Name() +
                               "\" on <timeline>");
        }
    }
    readInt(el, "duration", out.duration);
    float fps = out.fps;
    if (el->QueryFloatAttribute("fps", &fps) == tinyxml2::XML_SUCCESS && fps > 0.f) out.fps = fps;
    for (const auto* c = el->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (std::strcmp(c->Name(), "clip") == 0) {
            TimelineClip clip;
            clip.name = c->Attribute("name") ? c->Attribute("name") : "";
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
                key.value = v;
                track.keys.push_back(key);
            }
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

const TimelineClip* TimelineData::findClip(const std::string& name) const {
    for (const auto& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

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
    float fps = 0.f;
    if (root->QueryFloatAttribute("fps", &fps) == tinyxml2::XML_SUCCESS && fps > 0.f)
        out.timeline.fps = fps;
    for (const auto* c = root->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (std::strcmp(c->Name(), "node") == 0) {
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
