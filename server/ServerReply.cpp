/*
 * Joins strings by hand into the envelope: messages pass through json_text::quote, while value
 * goes in unescaped and so must already be valid JSON.
 */
#include "server/ServerReply.h"

#include "server/JsonText.h"

ServerReply ServerReply::withValue(std::string fragment) {
    ServerReply reply;
    reply.value = std::move(fragment);
    return reply;
}

// Quoting makes the result a string literal: {"id":1} becomes "{\"id\":1}", so the receiver has to
// parse the value a second time.
ServerReply ServerReply::withText(const std::string& jsonText) {
    return withValue(json_text::quote(jsonText));
}

ServerReply ServerReply::refused(const std::string& msg) {
    ServerReply reply;
    reply.code = 0;
    reply.msg = msg;
    return reply;
}

ServerReply ServerReply::resultRefused(const std::string& msg) {
    return withText("{\"code\":0,\"msg\":" + json_text::quote(msg) + "}");
}

// Adds both members to the caller's own document before writing it out.
ServerReply ServerReply::resultAccepted(rapidjson::Document& result) {
    json_text::setInt(result, "code", 1, result.GetAllocator());
    json_text::setString(result, "msg", "", result.GetAllocator());
    return withText(json_text::write(result));
}

std::string ServerReply::envelope(int type) const {
    return "{\"code\":" + std::to_string(code) + ",\"msg\":" + json_text::quote(msg) +
           ",\"type\":" + std::to_string(type) + ",\"value\":" + value + "}";
}
