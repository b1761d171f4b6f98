#pragma once

#include <string>

#include "Classes/data/RkEventProperty.h"
#include "Classes/framework/RkUILayout.h"

class RkBattleSkillBase;
class RkEvent;

namespace engine {
namespace ui {
class BitmapText;
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The button of one battle skill: the skill's picture and name for its
// state, and the free uses left of a skill that has them. A tap uses the
// skill. The button lets go of its skill when the skill goes.
class RkBattleWidgetSkillButton : public RkUILayout {
public:
    // The skill type whose uses are counted against free uses.
    static constexpr int kCountedSkillType = 18;

    static RkBattleWidgetSkillButton* create(RkBattleSkillBase* skill);
    RkBattleWidgetSkillButton();
    ~RkBattleWidgetSkillButton() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    // Null once the skill has gone; the change is raised on skill.event.
    RkEventProperty<RkBattleSkillBase*> skill{nullptr};

    void updateIcon();
    void updateUIFreeCountInfo();
    // The picture of a state: "<icon before its first '.'>_<state>.png",
    // the icon itself at state 1.
    static std::string iconForState(const std::string& icon, int state);

    const std::string& getShownName() const { return _shownName; }
    const std::string& getShownPicture() const { return _shownPicture; }

private:
    void onClick(engine::Ref* sender, engine::ui::TouchEventType type);
    void bindDataEvent();
    void removeDataEvent();
    void onSkillReleaseEvent(engine::Ref* event);
    void onSkillStateChangeEvent(engine::Ref* event);

    engine::ui::Button* _button = nullptr;
    engine::ui::BitmapText* _nameLabel = nullptr;
    engine::ui::Text* _freeInfo = nullptr;
    RkEvent* _releaseEvent = nullptr;
    RkEvent* _stateEvent = nullptr;
    std::string _shownName;
    std::string _shownPicture;
};
