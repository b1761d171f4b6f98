#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkDataTableInstance.h"

// One sprite animation of a unit kind, side and weapon kind.
class RkAnimationItem : public RkDataObjectBase {
public:
    bool init() override;

    // The frame numbers in the order they play: min, min + span, ... up to
    // max for "sequence" 0, else max, max - span, ... down to min. A "span"
    // of 0 or less gives no frames (it would never reach the end). No more
    // than kMaxFrames are given: a row asking for more is cut there with a
    // log line, so a wrong bound cannot exhaust memory.
    std::vector<int> getFrames() const;

    // Far above any sprite sheet the game ships.
    static constexpr int kMaxFrames = 1000;
    // The atlas base name for a direction (or a tank's number); "" when
    // "filename" is not a one-number pattern.
    std::string getFileName(int number) const;
    // A frame name from "png_path" with its two numbers.
    std::string getFrameName(int first, int second) const;

    RkDataPropertyTemplate<int> name;
    RkDataPropertyTemplate<int> camp;
    RkDataPropertyTemplate<int> weapon;
    RkDataPropertyTemplate<RkStringStruct> filename;
    RkDataPropertyTemplate<RkStringStruct> png_path;
    RkDataPropertyTemplate<int> min;
    RkDataPropertyTemplate<int> max;
    RkDataPropertyTemplate<int> sequence;
    RkDataPropertyTemplate<int> span;
    RkDataPropertyTemplate<float> speed;
    RkDataPropertyTemplate<int> send_start;
    RkDataPropertyTemplate<int> send_end;
};

// "xml/animation.xml": the rows the unit sprites pick their animations from.
class RkAnimationData : public RkDataBase {
public:
    static RkAnimationData* getRkAnimationData() {
        return RkDataTableInstance<RkAnimationData>::get();
    }
    static void destroyRkAnimationData() { RkDataTableInstance<RkAnimationData>::destroy(); }

    bool init() override;

    const RkVectorDataTemplate<RkAnimationItem>& getAnimations() const { return _animations; }
    // The first row for an animation type, side and weapon kind.
    RkAnimationItem* getAnimation(int type, int camp, int weapon) const;
    // The first row of a tank number (tanks match on the weapon alone).
    RkAnimationItem* getTankAnimation(int weapon) const;

private:
    friend class RkDataTableInstance<RkAnimationData>;
    RkAnimationData();

    RkVectorDataTemplate<RkAnimationItem> _animations;
};
