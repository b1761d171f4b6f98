#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
namespace ui {
class Text;
}
}  // namespace engine

// A row of the chat overlay: one chat text in "txtContent".
class RkWidgetChatMsgItem : public RkUILayout {
public:
    static RkWidgetChatMsgItem* create();
    // A row with its layout loaded and the text shown.
    static RkWidgetChatMsgItem* createItem(const std::string& text);
    RkWidgetChatMsgItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void initNodes();

    RkDataPropertyDefaultTemplate<engine::ui::Text*> content{nullptr};
};
