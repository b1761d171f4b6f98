#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

namespace ui {
class Layout;
}

// The attributes every node kind shares, read as values once when the file
// is parsed; one the file does not give, or gives malformed, is absent.
struct LayoutNodeValues {
    std::string name;
    std::optional<Vec2> size, anchor, pos, percentSize, inner;
    std::vector<float> scale;
    std::optional<float> rot, opacity, tag, z;
    std::optional<bool> ignoreAnchor, visible, cascade, touch, swallow, propagate, enabled;
};

// What a layout file says, before any node exists: node kinds with their
// attributes as text, and the timeline's clips and tracks.
struct LayoutNodeDesc {
    std::string kind;
    std::map<std::string, std::string> attrs;
    LayoutNodeValues values;
    std::vector<LayoutNodeDesc> children;
    int line = 0;

    std::string attr(const std::string& key, const std::string& fallback = std::string()) const;
    bool has(const std::string& key) const { return attrs.count(key) != 0; }
};

struct TimelineClip {
    std::string name;
    int start = 0;
    int end = 0;
};

struct TimelineKey {
    int frame = 0;
    std::string value;
    std::vector<float> numbers;  // the value read as numbers
};

// A property of one named node keyed over frames ("opacity", "visible",
// "pos", "scale", "rot"); values between keys are interpolated.
struct TimelineTrack {
    std::string node;
    std::string prop;
    std::vector<TimelineKey> keys;  // sorted by frame
};

struct TimelineData {
    float fps = 60.f;
    int duration = 0;
    std::vector<TimelineClip> clips;
    std::vector<TimelineTrack> tracks;

    const TimelineClip* findClip(const std::string& name) const;
};

struct LayoutDesc {
    bool hasRoot = false;
    LayoutNodeDesc root;
    TimelineData timeline;
};

// Reads our XML layout files. The game names them "LayerX.csb"; they live at
// "layouts/LayerX.xml" under the asset root.
class LayoutLoader {
public:
    static std::string pathFor(const std::string& name);
    // The numbers of an attribute or key value: "570,120", "0.5", "1, 1".
    static std::vector<float> parseNumbers(const std::string& text);

    // Parses `xml`; every element or attribute the format does not know is
    // added to `problems` (the file still loads without them). False when
    // the text is not a layout at all.
    static bool parse(const std::string& xml, const std::string& what, LayoutDesc& out,
                      std::vector<std::string>& problems);
    // Reads and parses the named layout; false (logged) when the file is
    // missing or malformed. Problems are logged too.
    static bool readDescription(const std::string& name, LayoutDesc& out);

    // The node tree of a layout file; a missing or malformed file is logged
    // and gives an empty panel. Nested "file" nodes are loaded inline.
    static ui::Layout* load(const std::string& name);
};

}  // namespace engine
