#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
class Timeline;
}

// One line of the battle report ("LayerWidgetFightReportItem.csb").
class RkWidgetFightReportItem : public RkUILayout {
public:
    static RkWidgetFightReportItem* create(const std::string& text);
    RkWidgetFightReportItem();
    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    RkDataPropertyDefaultTemplate<std::string> text;
};

// The small panel on the home screen after a battle ("LayerBattleReport.csb",
// tag 4001 on the scene): the squads short of men and the wounded heroes,
// with where to mend them. It takes the input lock when it starts closing
// and gives it back once, when it goes.
class RkViewBattleReport : public RkUILayout {
public:
    static constexpr int kTag = 4001;
    static constexpr int kZOrder = 400000;

    // Something to report: a squad short of men or a hero below full HP.
    static bool hasFightReport();
    // With something to report, a new report on the next scene (an earlier
    // one goes); null otherwise.
    static RkViewBattleReport* getBattleReport();
    static void closeBattleReport();
    // The home screen asks for the report after a return from battle.
    static void registerWithHome();

    static RkViewBattleReport* create();
    RkViewBattleReport();
    ~RkViewBattleReport() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickCloseEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onPlayOpenEnd();
    virtual void onPlayCloseEnd();
    virtual void bindEvent();
    void open();
    void close();

private:
    void fillReport();

    engine::Timeline* _timeline = nullptr;
    bool _lockHeld = false;
    bool _closing = false;
};
