/*
 * Holds helpers used around the game: music and effects, random draws, icons and touch tips,
 * number and position texts, clamped arithmetic, and name and password checks. Starting music or
 * an effect asks the switch source afresh. One shared state keeps that source, the last music name
 * and the getRandom counter. Random helpers draw from RkRandomSource, so their draws advance the
 * same sequence; texts and icons come partly from the config and armament data.
 */
#include "Classes/Utility/RkUtility.h"

#include <regex.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "Classes/Utility/RkRandomSource.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkTimeSource.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/framework/RkWidgetPromptTip.h"
#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"

namespace {

constexpr float kMusicVolume = 0.2f;
constexpr size_t kNameCharBytes = 3;

struct UtilityState {
    std::function<RkSoundSwitches()> switches;
    std::string musicName;
    long long counter = 0;
};

UtilityState& state() {
    static UtilityState s;
    return s;
}

RkSoundSwitches currentSwitches() {
    return state().switches ? state().switches() : RkSoundSwitches();
}

// One three-byte character of text, drawn at random; "" for a short text.
std::string randomCharacter(const std::string& text) {
    // Counts whole three-byte groups, so 7 bytes give 2 and the last byte is never drawn. The text
    // must hold only three-byte UTF-8 characters, or a cut would split one.
    int count = static_cast<int>(text.size() / kNameCharBytes);
    if (count == 0) return std::string();
    int index = RkUtility::random(0, count - 1);
    return text.substr(static_cast<size_t>(index) * kNameCharBytes, kNameCharBytes);
}

}  // namespace

void RkUtility::setSoundSwitchesSource(std::function<RkSoundSwitches()> source) {
    state().switches = std::move(source);
}

void RkUtility::playBackgroundMusic(const std::string& name) {
    RkSoundSwitches switches = currentSwitches();
    // Until the player file is loaded the switch is ignored and music plays. A refused request
    // leaves both the current music and the remembered name alone.
    if (switches.playerFileLoaded && !switches.playMusic) return;
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // The same music carries on (also while paused in the background); a
    // stopped one starts again.
    engine::AudioEngine::MusicState music = audio.getMusicState();
    bool sounding = music == engine::AudioEngine::MusicState::Playing ||
                    music == engine::AudioEngine::MusicState::Paused;
    if (name == state().musicName && sounding) return;
    state().musicName = name;
    if (audio.isMusicPlaying()) audio.stopMusic(true);
    audio.playMusic("music/" + name + ".mp3", true);
    audio.setMusicVolume(kMusicVolume);
}

void RkUtility::stopBackgroundMusic() {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // The remembered name stays, yet the same music can start again because playBackgroundMusic
    // also checks that it is sounding.
    if (audio.isMusicPlaying()) audio.stopMusic(true);
}

int RkUtility::playEffect(const std::string& name, bool loop) {
    RkSoundSwitches switches = currentSwitches();
    // stopEffect ignores negative ids, so a caller can hand this -1 back without checking it.
    if (switches.playerFileLoaded && !switches.playEffect) return -1;
    return static_cast<int>(engine::AudioEngine::getInstance().playEffect("music/" + name + ".ogg",
                                                                          loop, 1.0f, 0.0f, 1.0f));
}

void RkUtility::stopEffect(int id) {
    if (id < 0) return;
    engine::AudioEngine::getInstance().stopEffect(static_cast<unsigned int>(id));
}

void RkUtility::reloadEffect(const std::string& name) {
    engine::AudioEngine::getInstance().preloadEffect("music/" + name + ".wav");
}

int RkUtility::random(int a, int b) {
    // The bounds may come in either order.
    if (b < a) std::swap(a, b);
    // Straight from the generator: a modulus taken from the clock would make
    // the same seed give other draws at another time.
    long long c = RkRandomSource::next();
    // A replaced generator may return negative numbers, whose remainder would fall below a.
    if (c < 0) c = -c;
    // Both ends are included: for 3 to 7 the span is 5, and a draw of 12 gives 3 + 2 = 5. The wide
    // type keeps b - a + 1 from overflowing int.
    long long span = static_cast<long long>(b) - a + 1;
    return static_cast<int>(a + c % span);
}

long RkUtility::getRandom() {
    long long now = static_cast<long long>(RkTimeSource::now());
    UtilityState& s = state();
    // The counter follows the clock but moves on at each call within one second: at time 1000
    // three calls use 1000, 1001 and 1002. It returns to the clock once that has passed it. The
    // result below is a draw modulo this counter, so it depends on the time as well as on the
    // seed.
    s.counter = (s.counter != 0 && s.counter >= now) ? s.counter + 1 : now;
    long value = RkRandomSource::next();
    // A clock at or before 1970 gives no modulus to draw below.
    if (s.counter <= 0) return value;
    return static_cast<long>(value % s.counter);
}

void RkUtility::resetRandom() {
    state().counter = 0;
}

void RkUtility::seedRandom(long seed) {
    // Without this, a counter that had run ahead of the clock would carry over into the newly
    // seeded run.
    resetRandom();
    RkRandomSource::seed(seed);
}

std::string RkUtility::getIconByType(int type, const std::string& name) {
    // The name matters only for types 8 and 9, which look up a template and give empty text when
    // there is none. Types without a case, such as 4, give empty text too.
    switch (type) {
        case 1:
            return "image/icon/icon_oil.png";
        case 2:
            return "image/icon/icon_ammo.png";
        case 3:
            return "image/icon/icon_diamond.png";
        case 5:
        case 6:
            return "image/loadingBar/loadingbar_people.png";
        case 7:
            return "image/weapon/WEAPON_thompson_MIN.png";
        case 8: {
            RkGunneryTemplate* gun = RkArmamentData::getRkArmamentData()->getGunnery(name);
            return gun ? gun->icon.getString() : std::string();
        }
        case 9: {
            RkTankTemplate* tank = RkArmamentData::getRkArmamentData()->getTank(name);
            return tank ? tank->icon.getString() : std::string();
        }
        case 13:
            return "image/icon/icon_people.png";
        case 14:
            return "image/icon/icon_exploit.png";
        default:
            return std::string();
    }
}

void RkUtility::setImageSize(engine::ui::ImageView* image, float w, float h) {
    if (!image) return;
    engine::Size size = image->pictureSize();
    // Both sides serve as divisors below, so an unknown picture size leaves the image unchanged.
    if (size.width <= 0.f || size.height <= 0.f) {
        engine::log("RkUtility setImageSize without picture size:%s", image->texturePath().c_str());
        return;
    }
    // Fits the longer side and scales the other by the same factor, keeping the proportions: 200
    // by 100 into 50 by 50 becomes 50 by 25. A square picture goes by its width.
    float factor = size.height > size.width ? h / size.height : w / size.width;
    image->setAdaptToContent(false);
    image->setContentSize(engine::Size(size.width * factor, size.height * factor));
}

int RkUtility::getScrollViewFullCount(int count, int minimum, int perRow) {
    int n = count > minimum ? count : minimum;
    // Fills up the last row: 7 items with a minimum of 6 and 3 per row become (2 + 1) * 3 = 9. A
    // row as long as the minimum or longer is not filled up.
    if (perRow > 0 && perRow < minimum && n % perRow != 0) n = (n / perRow + 1) * perRow;
    return n;
}

RkWidgetPromptTip* RkUtility::showTips(engine::Ref* sender, engine::ui::TouchEventType touchType,
                                       RkWidgetPromptTip* tip) {
    // A sender that is not a node gives an empty key. The node's name serves both as the key of
    // the description and as the source of the tip's type.
    auto* node = dynamic_cast<engine::Node*>(sender);
    std::string key = node ? node->name() : std::string();
    return showTipsByContent(sender, touchType, tip, key,
                             RkConfigData::getRkConfigData()->getStringForDesc(key));
}

RkWidgetPromptTip* RkUtility::showTipsByContent(engine::Ref* /*sender*/,
                                                engine::ui::TouchEventType touchType,
                                                RkWidgetPromptTip* tip, const std::string& key,
                                                const std::string& text) {
    int type = RkConfigData::getRkGameObjectType(key);
    switch (touchType) {
        case engine::ui::TouchEventType::Began:
            // A tip that is still up is refilled, so a repeated touch does not stack a second one.
            if (tip) {
                tip->setContent(text);
                tip->setIcon(getIconByType(type, ""));
                tip->resetBackSize();
                return tip;
            }
            tip = RkWidgetPromptTip::createTip(text, type);
            if (tip) tip->show();
            return tip;
        case engine::ui::TouchEventType::Ended:
        case engine::ui::TouchEventType::Canceled:
            // The caller must store the returned pointer in place of its old one: null tells it
            // that the tip has been taken down.
            if (tip) tip->removeFromParent();
            return nullptr;
        case engine::ui::TouchEventType::Moved:
            return tip;
    }
    return tip;
}

std::string RkUtility::getCNNumber(int n) {
    if (n < 1 || n > 99) return std::string();
    std::vector<std::string> words =
        RkString::getStrings(RkConfigData::getRkConfigData()->getString("NUMBERS"), ",");
    // Too few words would put the index in word() out of range, so plain digits stand in.
    if (words.size() < 10) return std::to_string(n);
    // The k-th word names k (one to ten).
    auto word = [&words](int k) { return words[static_cast<size_t>(k - 1)]; };
    int tens = n / 10;
    int units = n % 10;
    std::string text;
    // 23 becomes the words for 2, 10 and 3; 15 those for 10 and 5; 40 those for 4 and 10. A single
    // ten has no leading word for 1.
    if (tens > 1) text = word(tens) + word(10);
    if (tens == 1) text = word(10);
    if (units != 0) text += word(units);
    return text;
}

engine::Vec2 RkUtility::getPos(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces = RkString::getStrings(text, separator);
    // Pieces beyond the second are ignored; with fewer than two the position is the origin.
    if (pieces.size() < 2) return engine::Vec2(0.f, 0.f);
    return engine::Vec2(convert<float>(pieces[0]), convert<float>(pieces[1]));
}

std::string RkUtility::getSoldierDeptName(int n) {
    return RkString::FormatString("Group %d", n);
}

bool RkUtility::pointEqual(const engine::Vec2& p, const engine::Vec2& q) {
    // Only the whole parts count: 3.2 equals 3.9, but 2.9 differs from 3.1. Cutting toward zero
    // also makes -0.5 equal 0.5.
    return std::trunc(p.x) == std::trunc(q.x) && std::trunc(p.y) == std::trunc(q.y);
}

std::string RkUtility::replace(const std::string& text, const std::string& from,
                               const std::string& to) {
    if (from.empty()) return text;
    size_t at = text.find(from);
    if (at == std::string::npos) return text;
    std::string out = text;
    // Replaces the first occurrence only: taking "-" out of "a-b-c" leaves "ab-c".
    out.replace(at, from.size(), to);
    return out;
}

int RkUtility::addClamped(int a, int b) {
    // A double holds any sum of two ints exactly, so INT_MAX + 1 reaches the clamp without
    // overflowing and comes back as INT_MAX.
    return clampToInt(static_cast<double>(a) + static_cast<double>(b));
}

int RkUtility::subClamped(int a, int b) {
    return clampToInt(static_cast<double>(a) - static_cast<double>(b));
}

int RkUtility::clampToInt(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it and for
    // values outside int. Values in range lose their fraction, so -2.7 gives -2.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

bool RkUtility::isUserNameValid(const std::string& name) {
    // Anchored, so the whole name must match; the name later goes into form
    // bodies, where stray characters would add fields.
    static regex_t pattern;
    // Compiled on the first call and kept for later ones.
    static bool compiled = regcomp(&pattern, "^[a-zA-Z0-9_]{6,15}$", REG_EXTENDED | REG_NOSUB) == 0;
    // regexec stops at the first zero byte, so a name containing one is refused here; otherwise
    // only its beginning would be checked.
    if (!compiled || name.size() != std::strlen(name.c_str())) return false;
    return regexec(&pattern, name.c_str(), 0, nullptr, 0) == 0;
}

bool RkUtility::isPasswordValid(const std::string& password) {
    // Only the password's hash leaves the device, so no character can
    // reach a form; the rule is about the password's strength alone.
    size_t run = 0;
    for (char c : password) {
        bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        // Six allowed characters must stand in a row, anywhere in the text: "ab!cdefgh" passes
        // through "cdefgh", while "abc!def" has two runs of three and fails.
        run = allowed ? run + 1 : 0;
        if (run >= 6) return true;
    }
    return false;
}

std::string RkUtility::getRandomName() {
    RkConfigData* config = RkConfigData::getRkConfigData();
    std::string name = randomCharacter(config->getString("ONE_NAMES"));
    std::string second = config->getString("TWO_NAMES");
    // Adds one or two characters from the second list. The draws run first character, count, then
    // the rest; another order would give other names for the same seed.
    int more = random(1, 2);
    for (int i = 0; i < more; ++i) name += randomCharacter(second);
    return name;
}
