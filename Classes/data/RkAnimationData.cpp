/*
 * Loads sprite animation rows and answers two kinds of question: which row fits a unit, and which
 * frame numbers and file names that row stands for. A caller first picks a row by its keys, then
 * asks it for the frame order and fills its name patterns with numbers.
 */
#include "Classes/data/RkAnimationData.h"

#include "Classes/data/RkNumberTemplate.h"
#include "engine/Log.h"

bool RkAnimationItem::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    name.bind(e, "name");
    camp.bind(e, "camp");
    weapon.bind(e, "weapon");
    filename.bind(e, "filename");
    png_path.bind(e, "png_path");
    min.bind(e, "min");
    max.bind(e, "max");
    sequence.bind(e, "sequence");
    span.bind(e, "span");
    speed.bind(e, "speed");
    send_start.bind(e, "send_start");
    send_end.bind(e, "send_end");
    return true;
}

std::vector<int> RkAnimationItem::getFrames() const {
    std::vector<int> frames;
    int step = span.get();
    if (step <= 0) return frames;
    // long long keeps max - min and min + i * span from overflowing near the
    // ends of the range.
    const long long first = min.get();
    const long long last = max.get();
    // Equal bounds pass this test and give one frame.
    if (last < first) return frames;
    // Division rounds down, so the far bound is played only when the span fits exactly. With min
    // 1, max 10 and span 4 the count is 9 / 4 + 1 = 3: upward gives 1, 5, 9 and downward 10, 6, 2,
    // which is not the same set reversed.
    long long count = (last - first) / step + 1;
    if (count > kMaxFrames) {
        engine::log("animation %d: %lld frames asked, the first %d kept", name.get(), count,
                    kMaxFrames);
        count = kMaxFrames;
    }
    frames.reserve(static_cast<size_t>(count));
    const bool upward = sequence.get() == 0;
    // Each value lies between min and max, so the cast back to int loses nothing.
    for (long long i = 0; i < count; ++i)
        frames.push_back(static_cast<int>(upward ? first + i * step : last - i * step));
    return frames;
}

std::string RkAnimationItem::getFileName(int number) const {
    bool ok = false;
    std::string path = RkNumberTemplate::fill(filename.getString(), {number}, &ok);
    if (!ok)
        engine::log("animation %d: bad filename pattern %s", name.get(), filename.getCString());
    return path;
}

std::string RkAnimationItem::getFrameName(int first, int second) const {
    bool ok = false;
    std::string frame = RkNumberTemplate::fill(png_path.getString(), {first, second}, &ok);
    // A bad pattern is only logged; the caller still gets whatever the fill returned.
    if (!ok)
        engine::log("animation %d: bad png_path pattern %s", name.get(), png_path.getCString());
    return frame;
}

RkAnimationData::RkAnimationData() {
    setFilePath(RkString("xml/animation.xml"));
}

bool RkAnimationData::init() {
    _animations.loadChilds(findChildByTag("animations"));
    return true;
}

RkAnimationItem* RkAnimationData::getAnimation(int type, int camp, int weapon) const {
    for (RkAnimationItem* row : _animations.getRows()) {
        // All three keys must match, and among duplicates the earliest row wins.
        if (row->name.get() == type && row->camp.get() == camp && row->weapon.get() == weapon)
            return row;
    }
    return nullptr;
}

RkAnimationItem* RkAnimationData::getTankAnimation(int weapon) const {
    for (RkAnimationItem* row : _animations.getRows()) {
        // Name and camp are not compared, so row order decides between rows that share a weapon
        // number.
        if (row->weapon.get() == weapon) return row;
    }
    return nullptr;
}
