#pragma once

#include "engine/Ref.h"

#include <functional>
#include <string>

namespace engine {

class HttpClient;
class HttpResponse;

// One POST to the game server. The caller fills it in, hands it to the
// client and drops its own reference; the client keeps it (and the
// callback's target) alive until the completion has been delivered.
class HttpRequest : public Ref {
public:
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;

    // "http://host:port/path"; "https://" where the build has TLS.
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }

    // Sent byte for byte: no encoding is applied.
    void setBody(const char* data, size_t size) { _body.assign(data, size); }
    void setBody(const std::string& data) { _body = data; }
    const std::string& getBody() const { return _body; }

    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }

    // The target is retained until the completion has run, so a screen that
    // was replaced in the meantime still receives its reply.
    void setCallback(Ref* target, Callback callback);
    template <class T>
    void setCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        setCallback(target,
                    [target, method](HttpClient* c, HttpResponse* r) { (target->*method)(c, r); });
    }
    void setCallback(Callback callback) { setCallback(nullptr, std::move(callback)); }

    Ref* getTarget() const { return _target.get(); }
    // Runs the callback once and lets go of it and of its target.
    void deliver(HttpClient* client, HttpResponse* response);
    // Lets go of the callback and its target without running it.
    void dropCallback();

private:
    std::string _url;
    std::string _body;
    std::string _tag;
    Callback _callback;
    RefPtr<Ref> _target;
};

}  // namespace engine
