/*
 * Takes the frame time off a remaining-seconds value and writes the rounded-up result to the
 * attached text nodes. start() registers a scheduler callback that runs tick(), stop() removes it,
 * and _running mirrors that registration so stop() can be repeated. When the value reaches zero,
 * tick() stops the timer before it raises the end event.
 */
#include "Classes/Utility/RkCountdownTimer.h"

#include <cmath>

#include "Classes/Utility/RkString.h"
#include "engine/Scheduler.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Text.h"

namespace {
const char* const kTickKey = "RkCountdownTimer::tick";
}  // namespace

RkCountdownTimer* RkCountdownTimer::create(float seconds) {
    auto* timer = new RkCountdownTimer();
    if (!timer->init(seconds)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

RkCountdownTimer::~RkCountdownTimer() {
    // The scheduled lambda captures this, so its registration must go before the object does.
    stop();
}

bool RkCountdownTimer::init(float s) {
    seconds.set(s);
    return true;
}

// Fills only the bitmap slot; the plain Text node has its own, and show() writes to both.
void RkCountdownTimer::setTextNode(engine::ui::BitmapText* node) {
    _bitmapText = engine::RefPtr<engine::ui::BitmapText>(node);
}

void RkCountdownTimer::setTextNode(engine::ui::Text* node) {
    _text = engine::RefPtr<engine::ui::Text>(node);
}

void RkCountdownTimer::start() {
    stop();
    engine::Scheduler::Options everyFrame;
    engine::Scheduler::getInstance().schedule(
        this, kTickKey, [this](float dt) { tick(dt); }, everyFrame);
    _running = true;
    show();
}

void RkCountdownTimer::stop() {
    if (!_running) return;
    engine::Scheduler::getInstance().unschedule(this, kTickKey);
    _running = false;
}

void RkCountdownTimer::tick(float dt) {
    seconds.set(seconds.value - dt);
    show();
    if (seconds.value > 0.f) return;
    stop();
    // Last: a handler may release this timer.
    _endEvent.raiseEvent(nullptr);
}

void RkCountdownTimer::show() {
    std::string text = getRemainTimeString(seconds.value);
    if (_bitmapText) _bitmapText->setString(text);
    if (_text) _text->setString(text);
}

RkRemainTime RkCountdownTimer::getRemainTime(float s) {
    RkRemainTime time;
    double up = std::ceil(static_cast<double>(s));
    // The negated test also sends NaN down the all-zero path.
    if (!(up > 0.0)) return time;
    // The cap keeps hours within int and the cast within range. 59.2 rounds up to 60 and gives 0,
    // 1, 0, so zero shows only once the time is up.
    long long whole = up > 2e9 ? 2000000000LL : static_cast<long long>(up);
    time.hours = static_cast<int>(whole / 3600);
    time.minutes = static_cast<int>((whole % 3600) / 60);
    time.seconds = static_cast<int>(whole % 60);
    return time;
}

std::string RkCountdownTimer::getRemainTimeString(float s) {
    RkRemainTime time = getRemainTime(s);
    return RkString::FormatString("%02d:%02d:%02d", time.hours, time.minutes, time.seconds);
}
