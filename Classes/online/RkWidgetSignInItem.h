#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"

class RkUserSignIn;
class RkWidgetButton;

// One day of the sign-in calendar: its date, a sign button (an
// RkWidgetButton in place of the layout's "btnSignIn", which keeps that
// name) or the state text "bmFontSignIned", and its awards. Signing today
// or making up a missed day sends 150001; the good reply whose "time" is
// this row's date sets the money, grants the awards and marks it signed.
// Set record before loading.
class RkWidgetSignInItem : public RkUILayout {
public:
    static constexpr int kSignInType = 150001;
    // What a tap on the sign button does.
    static constexpr int kActionSignToday = 1;
    static constexpr int kActionMakeUp = 0;
    static constexpr int kActionNone = -1;

    static RkWidgetSignInItem* create();
    RkWidgetSignInItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickSignInButtonEvent(engine::Ref* event);
    virtual void netSignIn(int name, int id, const std::string& date);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallSignInEvent(const rapidjson::Value& value);
    virtual void bindEvent();

    // Shows the record's date, state and awards.
    void showSignIn();
    int getAction() const { return _action; }
    const std::string& getDateText() const { return _dateText; }
    RkWidgetButton* getSignButton() const { return _signButton; }

    RkDataPropertyDefaultTemplate<RkUserSignIn*> record{nullptr};

private:
    int _action = kActionNone;
    RkWidgetButton* _signButton = nullptr;
    RkScreenReply _reply;
    std::string _dateText;
};
