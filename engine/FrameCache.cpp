/*
 * Turns an atlas description into named sprite frames that share one texture.
 * addSpriteFramesWithFile checks its two path sets, parses the property list, reads each frame
 * into a ParsedFrame, and only then loads the texture and stores the frames. Lookups by name
 * afterwards see one flat map for all atlases, so a name used twice gives the frame stored last.
 * The path sets and the map belong together and are emptied together.
 */
#include "engine/FrameCache.h"

#include "engine/FileUtils.h"
#include "engine/FramePlist.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

#include <vector>

namespace engine {

namespace {

struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

// Needs exactly four numbers and no negative size: "{{2,3},{10,20}}" gives origin (2, 3) and size
// 10 by 20, while "{2,3}" sets ok to false and returns an empty rectangle.
Rect rectFrom(const std::string& text, bool& ok) {
    std::vector<float> n = parsePlistNumbers(text);
    ok = n.size() == 4 && n[2] >= 0.f && n[3] >= 0.f;
    return ok ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

// The keys of a frame kept as "{{x,y},{w,h}}" texts.
struct TextFrameKeys {
    const char* rect;
    const char* rotated;
    const char* offset;
    const char* sourceSize;
};
const TextFrameKeys kFrameKeys = {"frame", "rotated", "offset", "sourceSize"};
const TextFrameKeys kTextureRectKeys = {"textureRect", "textureRotated", "spriteOffset",
                                        "spriteSourceSize"};

// Only the rectangle decides success. An offset or source size that does not hold exactly two
// numbers is passed over, leaving zeros in out.
bool readTextFrame(const PlistValue& d, const TextFrameKeys& keys, ParsedFrame& out) {
    bool ok = true;
    out.rect = rectFrom(d.stringAt(keys.rect), ok);
    out.rotated = d.boolAt(keys.rotated);
    std::vector<float> off = parsePlistNumbers(d.stringAt(keys.offset));
    if (off.size() == 2) out.offset = Vec2(off[0], off[1]);
    std::vector<float> src = parsePlistNumbers(d.stringAt(keys.sourceSize));
    if (src.size() == 2) out.original = Size(src[0], src[1]);
    return ok;
}

// Format 0 keeps numbers per key; later formats keep texts under "frame"
// (formats 1, 2) or "textureRect" (format 3).
bool readFrame(const std::string& name, const PlistValue& d, ParsedFrame& out) {
    // The layout is chosen by which keys are present, not by a format number in the file. The
    // per-number layout reads no rotation, so rotated keeps its default of false.
    out.name = name;
    bool ok = true;
    if (d.find(kFrameKeys.rect)) {
        ok = readTextFrame(d, kFrameKeys, out);
    } else if (d.find(kTextureRectKeys.rect)) {
        ok = readTextFrame(d, kTextureRectKeys, out);
    } else if (d.find("width") && d.find("height")) {
        out.rect =
            Rect(d.numberAt("x"), d.numberAt("y"), d.numberAt("width"), d.numberAt("height"));
        out.offset = Vec2(d.numberAt("offsetX"), d.numberAt("offsetY"));
        out.original = Size(d.numberAt("originalWidth"), d.numberAt("originalHeight"));
        ok = out.rect.size.width >= 0.f && out.rect.size.height >= 0.f;
    } else {
        ok = false;
    }
    return ok;
}

}  // namespace

FrameCache& FrameCache::getInstance() {
    static FrameCache instance;
    return instance;
}

FrameCache::~FrameCache() {
    removeAll();
}

bool FrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    if (_atlases.count(plistPath)) return true;
    // A bad atlas is asked for again on every animation loop; say so once.
    if (_failed.count(plistPath)) return false;
    // Marked as failed up front so that each early return below leaves the mark in place; only the
    // end of the method takes it back. A file that appears later is therefore not tried again
    // until removeAll.
    _failed.insert(plistPath);
    const FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(plistPath)) {
        log("frame cache: cannot find atlas \"%s\"", plistPath.c_str());
        return false;
    }
    PlistValue root;
    if (!parsePlist(files.getStringFromFile(plistPath), plistPath, root)) return false;
    const PlistValue* frames = root.find("frames");
    if (!frames || frames->type != PlistValue::Type::Dict) {
        log("frame cache: atlas \"%s\" has no frames dictionary", plistPath.c_str());
        return false;
    }
    // All frames are read before the first one is stored, so a damaged entry near the end cannot
    // leave half an atlas in the map.
    std::vector<ParsedFrame> parsed;
    for (const auto& kv : frames->dict) {
        ParsedFrame f;
        if (kv.second.type != PlistValue::Type::Dict || !readFrame(kv.first, kv.second, f)) {
            log("frame cache: atlas \"%s\" has a damaged frame \"%s\"", plistPath.c_str(),
                kv.first.c_str());
            return false;
        }
        parsed.push_back(f);
    }
    std::string textureFile;
    if (const PlistValue* meta = root.find("metadata"))
        textureFile = meta->stringAt("textureFileName");
    std::string texturePath;
    if (!textureFile.empty()) {
        texturePath = plistSiblingPath(plistPath, textureFile);
    } else {
        // Swaps the extension when no texture is named: "ui/hero.plist" gives "ui/hero.png".
        size_t dot = plistPath.rfind('.');
        texturePath = (dot == std::string::npos ? plistPath : plistPath.substr(0, dot)) + ".png";
    }
    Texture* texture = TextureCache::getInstance().addImage(texturePath);
    for (const auto& f : parsed) {
        addSpriteFrame(SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.original),
                       f.name);
    }
    _failed.erase(plistPath);
    _atlases.insert(plistPath);
    return true;
}

// The map's RefPtr keeps the frame alive. A null frame is ignored and leaves an existing entry
// under that name untouched.
void FrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) _frames[name] = RefPtr<SpriteFrame>(frame);
}

// The pointer stays owned by the cache; a caller that uses it past removeAll or a replacement
// needs its own reference.
SpriteFrame* FrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

void FrameCache::removeAll() {
    _frames.clear();
    // Must go along with the frames: a path left here would make the next add report success
    // without storing anything.
    _atlases.clear();
    _failed.clear();
}

}  // namespace engine
