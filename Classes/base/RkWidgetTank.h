#pragma once

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkUILayout.h"

class RkArmamentBase;
class RkUserGunnery;
class RkUserTank;

// One model on the factory's production line ("LayerWidgetTank.csb", UI
// name "WidgetTank"): the production bar of its gun or tank (every 0.05 s),
// how many of the model are ready, its costs and its description page.
class RkWidgetTank : public RkUILayout {
public:
    static constexpr float kRefreshSeconds = 0.05f;

    static RkWidgetTank* create();
    RkWidgetTank();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void updateTime(float seconds);
    // The model name of the gun or tank shown; empty without one.
    std::string getModelName() const;
    RkArmamentBase* getRow() const { return _row; }

    RkDataPropertyDefaultTemplate<int> modelType{0};
    RkDataPropertyDefaultTemplate<RkUserGunnery*> gun{nullptr};
    RkDataPropertyDefaultTemplate<RkUserTank*> tank{nullptr};

private:
    RkArmamentBase* _row = nullptr;
};
