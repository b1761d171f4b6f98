#pragma once

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/data/RkEventProperty.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
namespace ui {
class LoadingBar;
}
}  // namespace engine

// A count-down bar: it stays as it was added (hidden, by its users) for the
// first second, then shows the time left as a share of the whole, raises its
// end event once the time is up and removes itself.
class RkBattleWidgetLoadingBar : public RkUILayout {
public:
    static RkBattleWidgetLoadingBar* create();
    RkBattleWidgetLoadingBar();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    // Remaining and total time become `seconds`.
    void setTimeSpan(float seconds);
    // The widget's and the bar's width; heights are kept.
    void setWidth(float width);
    void updateTime(float dt);

    RkEventProperty<float>& getRemainingTime() { return _remainingTime; }
    float getTotalTime() const { return _totalTime; }
    // Raised without an event object when the time is up.
    RkEventHandlerBase& getEndEvent() { return _endEvent; }
    engine::ui::LoadingBar* getBar() const { return _bar; }

private:
    RkEventProperty<float> _remainingTime;
    float _totalTime = 0.f;
    RkEventHandlerBase _endEvent;
    engine::ui::LoadingBar* _bar = nullptr;
    bool _ended = false;
};
