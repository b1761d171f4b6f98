#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Classes/framework/RkUILayout.h"
#include "engine/ui/CheckBox.h"

class RkEvent;
class RkNetWorkScene;
class RkWidgetLoginHeader;
namespace engine {
class Timeline;
namespace ui {
class TextField;
}
}  // namespace engine

// The one screen of the login scene. Its first page logs in (160001,
// "login.do") or registers (160002, "register.do") with a form and a
// signature of its own; after a registration its second page lets the
// player pick a nickname (300046 suggests one, 300044 sets it with one of
// five heads) before the home scene opens. A login opens it at once.
//
// The user name and password must each be 6 to 15 letters, digits or
// underscores, whole; every form value is percent-encoded and the
// signature is taken over the plain values. The remembered password is
// kept sealed (RkPasswordVault), never as typed.
class RkViewLogin : public RkUILayout {
public:
    static const int kLoginType = 160001;
    static const int kRegisterType = 160002;
    static const int kSetNicknameType = 300044;
    static const int kRandomNicknameType = 300046;

    static RkViewLogin* create();
    // Makes the login scene show this view.
    static void registerWithStartScene();

    RkViewLogin();
    ~RkViewLogin() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void cleanup() override;

    virtual void onClickLoginEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickRegitEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickCheckboxSavePwdEvent(engine::Ref* sender,
                                             engine::ui::CheckBoxEventType type);
    virtual void onClickResetNicknameEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickRegetNicknameEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void netLogin(const std::string& userName, const std::string& passwordHash);
    virtual void netRegit(const std::string& userName, const std::string& passwordHash);
    virtual void onNetCallEvent(engine::Ref* event);
    virtual void onNetCallLoginEvent(engine::Ref* event);
    virtual void onNetCallRegitEvent(engine::Ref* event);
    virtual void onSelectHeaderEvent(engine::Ref* event);
    virtual void initNodes();
    virtual void bindEvent();

    // The user name is a whole of 6 to 15 letters, digits or underscores
    // (it goes into the form as the account id); the password holds such a
    // run of six somewhere (only its hash is sent).
    bool check() const;
    void login();
    void regit();
    void goHome();
    void regetNickname();
    void resetNickname();
    void playOnce(float seconds);

    // The account form of type (login or registration) at a given time.
    static std::string accountBody(int type, const std::string& userName,
                                   const std::string& passwordHash, long now);

    bool getSavePassword() const { return _savePassword; }
    const std::string& getPasswordHash() const { return _passwordHash; }
    RkWidgetLoginHeader* getSelectedHeader() const { return _selectedHeader; }

private:
    void sendAccount(int type, const std::string& url, const std::string& userName,
                     const std::string& passwordHash);
    // Session, remembered user name and player file from a login or
    // registration reply; false (nothing of the session changed) when the
    // reply carries no usable record.
    bool applyAccountReply(const rapidjson::Document& reply);
    void onNetCallRegetNicknameEvent(const rapidjson::Document& reply);
    void onNetCallResetNicknameEvent(const rapidjson::Document& reply);
    engine::Timeline* timeline();
    std::string fieldText(engine::ui::TextField* field) const;

    engine::ui::TextField* _userNameField = nullptr;
    engine::ui::TextField* _passwordField = nullptr;
    RkNetWorkScene* _replyScene = nullptr;
    RkEvent* _replySubscription = nullptr;
    bool _savePassword = false;
    std::string _passwordHash;
    RkWidgetLoginHeader* _selectedHeader = nullptr;
    engine::Timeline* _timeline = nullptr;
    bool _onNicknamePage = false;
    bool _leaving = false;
};
