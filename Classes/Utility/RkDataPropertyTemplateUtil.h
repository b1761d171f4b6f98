#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "engine/Node.h"

// The rolling display: a node under a host screen that, every 0.1 s while
// rolling, steps its integer property one digit toward the parked target.
class RkDataPropertyTemplateUtil : public engine::Node, public RkRollingDisplay {
public:
    static constexpr float kStepSeconds = 0.1f;

    static RkDataPropertyTemplateUtil* create(RkDataPropertyTemplate<int>* property);

    bool init() override;

    void setValue(bool rolling) override { _rolling = rolling; }
    bool isRolling() const override { return _rolling; }
    void detachFromProperty() override;

    void updateData(float seconds);

private:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    explicit RkDataPropertyTemplateUtil(RkDataPropertyTemplate<int>* property)
        : _property(property) {}

    RkDataPropertyTemplate<int>* _property;
    bool _rolling = false;
};
