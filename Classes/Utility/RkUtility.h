#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/Geometry.h"

class RkWidgetPromptTip;

namespace engine {
class Ref;
namespace ui {
class ImageView;
enum class TouchEventType;
}  // namespace ui
}  // namespace engine

// What the sound helpers ask of the player record: whether its file is
// loaded, and the server settings "playMusic" and "playEffect".
struct RkSoundSwitches {
    bool playerFileLoaded = false;
    bool playMusic = true;
    bool playEffect = true;
};

// Shared static helpers: sound, random draws, icons, grids, numerals and
// string tests.
class RkUtility {
public:
    // The player record installs where the switches are read; without one
    // the file counts as not loaded and everything plays.
    static void setSoundSwitchesSource(std::function<RkSoundSwitches()> source);
    // "music/<name>.mp3" in a loop at volume 0.2, unless that music is
    // already playing or music is switched off.
    static void playBackgroundMusic(const std::string& name);
    static void stopBackgroundMusic();
    // "music/<name>.ogg"; -1 when effects are switched off.
    static int playEffect(const std::string& name, bool loop = false);
    static void stopEffect(int id);
    static void reloadEffect(const std::string& name);

    // Inclusive of both bounds, in either order.
    static int random(int a, int b);
    static long getRandom();
    // Back to the state of a fresh start (tests).
    static void resetRandom();
    // Seeds the generator and restarts getRandom's count, so that what is
    // drawn after it (a battle seeded with its own seed) repeats with the
    // same seed: random(a, b) at any clock value, getRandom at the same one.
    static void seedRandom(long seed);

    // The icon of a resource or reward type (8 and 9: the gun or tank row
    // named name); "" for other types and unknown rows.
    static std::string getIconByType(int type, const std::string& name);
    // Scales an image to fit w x h, keeping its proportions.
    static void setImageSize(engine::ui::ImageView* image, float w, float h);
    // Cells for a grid: at least minimum, rounded up to whole rows when the
    // grid is wider than it is long.
    static int getScrollViewFullCount(int count, int minimum, int perRow);
    // Press-and-hold tips: shown (or updated) when the touch begins, removed
    // when it ends or is cancelled; returns the tip to keep, null once gone.
    // showTips takes the key from the touched widget's name and the text
    // from that key's "_DESC" row.
    static RkWidgetPromptTip* showTips(engine::Ref* sender, engine::ui::TouchEventType touchType,
                                       RkWidgetPromptTip* tip);
    static RkWidgetPromptTip* showTipsByContent(engine::Ref* sender,
                                                engine::ui::TouchEventType touchType,
                                                RkWidgetPromptTip* tip, const std::string& key,
                                                const std::string& text);

    // A numeral of the words of "NUMBERS" for 1-99; "" otherwise. Without
    // ten words in the table the decimal digits are given.
    static std::string getCNNumber(int n);
    static engine::Vec2 getPos(const std::string& text, const std::string& separator);
    static std::string getSoldierDeptName(int n);
    // The number at the start of text (blanks skipped); 0 when none.
    template <class T>
    static T convert(const std::string& text) {
        static_assert(std::is_arithmetic<T>::value, "numbers only");
        if constexpr (std::is_integral<T>::value) {
            return static_cast<T>(std::strtoll(text.c_str(), nullptr, 10));
        } else {
            return static_cast<T>(std::strtod(text.c_str(), nullptr));
        }
    }
    // Amounts from data and the server are held within int's range: a sum
    // or a scaled figure past either end stays at that end, and NaN is 0.
    static int addClamped(int a, int b);
    static int subClamped(int a, int b);
    static int clampToInt(double value);
    static bool stringEqual(const std::string& a, const std::string& b) { return a == b; }
    static bool stringStartWith(const std::string& text, const std::string& prefix) {
        return text.compare(0, prefix.size(), prefix) == 0;
    }
    // Equal when both coordinates cut to whole numbers are equal.
    static bool pointEqual(const engine::Vec2& p, const engine::Vec2& q);
    // text with the first occurrence of from replaced by to.
    static std::string replace(const std::string& text, const std::string& from,
                               const std::string& to);
    // The whole name is 6 to 15 letters, digits or underscores.
    static bool isUserNameValid(const std::string& name);
    // The password holds a run of at least 6 letters, digits or
    // underscores; any other characters may stand around it.
    static bool isPasswordValid(const std::string& password);
    // One character of "ONE_NAMES" and one or two of "TWO_NAMES" (three
    // bytes each).
    static std::string getRandomName();

    // Battle geometry: map points with y upward, angles in degrees counter-
    // clockwise from +x. Directions: 1 south-east, 2 east, 3 north-east,
    // 4 north, 5 north-west, 6 west, 7 south-west, 8 south; direction d is
    // centred on d * 45 - 90 degrees.
    // Whole degrees 0 to 359 from a toward b.
    static int getAngle(const engine::Vec2& a, const engine::Vec2& b);
    // Each of the 8 directions covers the 45 degrees up to and including its
    // upper boundary.
    static int getDirection(const engine::Vec2& a, const engine::Vec2& b);
    // 0 east, 9 north, 18 west, 27 south, with the tank hulls' bend between
    // 0 and 90 degrees.
    static int getDirectionBy36(const engine::Vec2& a, const engine::Vec2& b);
    static engine::Vec2 getAlertPoint(const engine::Vec2& p, float r, float angle);
    // b when it lies nearer than r; else the point r from a toward b.
    static engine::Vec2 getAlertPoint(float r, const engine::Vec2& a, const engine::Vec2& b);
    static engine::Vec2 getAlertPointByDirection(const engine::Vec2& p, float r, int direction);
    static bool inPointRange(const engine::Vec2& a, const engine::Vec2& b, float r);
    static bool shortDistance(const engine::Vec2& a, const engine::Vec2& b, int n);
    // Whole coordinates drawn within n of p (inclusive); a negative n
    // counts as 0.
    static engine::Vec2 getRandomPoint(const engine::Vec2& p, float n);
    // b lies within range of a and inside the view cone of facing d with the
    // view angle fov.
    static bool canLook(const engine::Vec2& a, const engine::Vec2& b, float range, int d, int fov);
    static bool canLookByAngle(const engine::Vec2& a, const engine::Vec2& b, float range, int lo,
                               int hi);
    // p lies 100 or more from every point the battle holds (its occupied
    // points); true without a battle.
    static bool canFixation(const engine::Vec2& p);
    // p is free of the colour's polygons in the live battle; false without
    // a battle or obstacle data.
    static bool canMove(int colour, const engine::Vec2& p);
    // p when it is free; otherwise the first free point of squares growing
    // by 10 round p, scanned x outer, y inner from the low corner over the
    // level's playable area. The zero point without a battle, level or free
    // point.
    static engine::Vec2 getNormalPoint(int colour, const engine::Vec2& p);
    // The same for a squad's formation point: free of infantry obstacles
    // and passing canFixation.
    static engine::Vec2 getNormalPointBySoldier(const engine::Vec2& p);
    static bool canDo(int /*n*/) { return true; }

    // Animation classes and postures.
    static bool canMove(int type);
    static bool canAttack(int type);
    static bool isDie(int type);
    // 1 standing, 2 crouching, 3 lying; 0 for types outside 1 to 32.
    static int getPosture(int type);
    // The posture-change animation; 0 for equal or unknown postures.
    static int getShifted(int from, int to);
    // The idle of a posture.
    static int getShifted(int posture);
    // The move of a posture.
    static int getShiftedByMove(int posture);
};
