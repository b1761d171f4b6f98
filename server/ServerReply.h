#pragma once

#include <string>

#include <rapidjson/document.h>

// One reply of the server before it is framed as the envelope
// {"code","msg","type","value"}. value is a JSON fragment placed as the
// "value" member as it stands: most messages put the JSON text of their
// result there as a string, the account replies an object and the
// data-file replies an array or the file's text.
struct ServerReply {
    int code = 1;
    std::string msg;
    std::string value = "\"\"";

    // Success whose value is the given JSON fragment.
    static ServerReply withValue(std::string fragment);
    // Success whose value is the given JSON text carried as a string.
    static ServerReply withText(const std::string& jsonText);
    // Refusal (code 0) with a message for the player.
    static ServerReply refused(const std::string& msg);
    // A refusal the game shows from its screen: the envelope succeeds and
    // the result inside carries code 0 with the text for the player.
    static ServerReply resultRefused(const std::string& msg);
    // The result object with "code" 1 and an empty "msg", as JSON text.
    static ServerReply resultAccepted(rapidjson::Document& result);

    // The envelope text for a reply to a message of that type.
    std::string envelope(int type) const;
};
