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
};
