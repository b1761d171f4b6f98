#pragma once

#include <string>

#include "Classes/framework/RkUILayout.h"

// Opened on the running scene when a request got no answer: "btnClose"
// sends the same body to the same address again (a new tag), "btnPlay"
// ends the program without saving. Each failure opens its own dialog.
class RkDialogReconnection : public RkUILayout {
public:
    static RkDialogReconnection* create();
    RkDialogReconnection();

    void setAddress(const std::string& url) { _address = url; }
    const std::string& getAddress() const { return _address; }
    void setBody(const std::string& body) { _body = body; }
    const std::string& getBody() const { return _body; }

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    void close();

private:
    void onClickQuitEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    void onClickResendEvent(engine::Ref* sender, engine::ui::TouchEventType type);

    std::string _address;
    std::string _body;
};
