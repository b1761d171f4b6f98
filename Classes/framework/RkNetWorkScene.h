#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/framework/RkGameSceneBase.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// A good reply ("code" 1) as raised on the reply event source: the parsed
// document, valid for the duration of the raise.
using RkNetReplyEvent = RkAutoDataEvent<rapidjson::Document*>;

// A scene that sends game requests and raises their replies.
//
// Every request goes through getNetWorkScene() (the next scene) with
// SendMsg, game messages through sendGameMessage; screens subscribe to that
// scene's reply event source when they are built and remove the
// subscription in their destructor. Each subscriber receives every good
// reply of its scene, checks getReplyType and reads the rest with the
// getReply* helpers.
//
// A request keeps its scene alive until its reply has been handled, so a
// late reply after a scene change is handled by the scene that sent it.
class RkNetWorkScene : public RkGameSceneBase {
public:
    static RkNetWorkScene* getNetWorkScene();

    RkEventHandlerBase& getReplyEventSource() { return _replyEvents; }

    // Posts body to url, tagged "<tagPrefix>_<n>" with n counting the run's
    // requests from 1, and keeps url and body in the pending-request store
    // until the reply is handled. Returns the tag.
    std::string SendMsg(const std::string& url, const std::string& body,
                        const std::string& tagPrefix = "");

    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void openErrorDialog(const std::string& tag);

    // A game message: the signed body of json and type (a message type
    // number) posted to the send address through getNetWorkScene(). Returns
    // the tag; empty, with a log line, when there is no network scene.
    static std::string sendGameMessage(const RkJsonData& json, int type);
    // The same for a message whose JSON text the sender wrote itself (for
    // a key order of its own).
    static std::string sendGameText(const std::string& jsonText, int type);
    // The same, with the waiting indicator shown once the request is under
    // way (none when nothing was sent), for screens where the player waits
    // for the answer.
    static std::string sendGameMessageAndWait(const RkJsonData& json, int type);
    static std::string sendGameTextAndWait(const std::string& jsonText, int type);

    // Reading a good reply in a screen's onNetCallEvent.
    // The reply document of a reply event; null for any other event.
    static const rapidjson::Document* getReply(engine::Ref* event);
    // "type" of the envelope, a number or its decimal text; 0 when absent.
    static int getReplyType(const rapidjson::Value& reply);
    // "code" of an envelope or of its value; 0 when absent or not a number.
    static int getReplyCode(const rapidjson::Value& value);
    // The envelope's "value" as an object: its JSON text parsed, or an
    // object sent as it is; false when it is neither.
    static bool getReplyValue(const rapidjson::Value& reply, rapidjson::Document& out);
    // A text member of an object; empty when absent or not a text.
    static std::string getReplyText(const rapidjson::Value& value, const char* key);

protected:
    // A good reply that the scene cannot use for the request it waits for:
    // handled as an unreadable one (indicator closed, "MSG_NET_ERROR",
    // onRequestNotAnswered(url)).
    void treatAsUnreadable(const std::string& url);

    // A request of this scene that got a reply but no good one (refused,
    // unreadable or missing); url is where it went. Senders that wait for
    // an answer (the start-up sync) go on from here.
    virtual void onRequestNotAnswered(const std::string& url);

private:
    RkEventHandlerBase _replyEvents;
};
