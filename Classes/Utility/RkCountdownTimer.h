#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "engine/Ref.h"

namespace engine {
namespace ui {
class BitmapText;
class Text;
}  // namespace ui
}  // namespace engine

struct RkRemainTime {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// Counts seconds down every frame, shows "hh:mm:ss" on its text nodes and
// raises its end event once when the time is up.
class RkCountdownTimer : public engine::Ref {
public:
    static RkCountdownTimer* create(float seconds);
    ~RkCountdownTimer() override;

    virtual bool init(float seconds);
    virtual void setTextNode(engine::ui::BitmapText* node);
    virtual void setTextNode(engine::ui::Text* node);

    void setSeconds(float s) { seconds.set(s); }
    void start();
    void stop();
    bool isRunning() const { return _running; }
    // Raised with no event object; a handler may release the timer.
    RkEventHandlerBase& getEndEvent() { return _endEvent; }

    // Whole seconds rounded up; a time already past counts as 0.
    static RkRemainTime getRemainTime(float seconds);
    static std::string getRemainTimeString(float seconds);

    // Remaining seconds; raises when its owner attached a source.
    RkDataPropertyDefaultTemplate<float> seconds;

protected:
    RkCountdownTimer() = default;

private:
    void tick(float dt);
    void show();

    RkEventHandlerBase _endEvent;
    // Kept alive by the timer, so a screen that drops them first leaves no
    // dangling pointer behind.
    engine::RefPtr<engine::ui::BitmapText> _bitmapText;
    engine::RefPtr<engine::ui::Text> _text;
    bool _running = false;
};
