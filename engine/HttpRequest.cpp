#include "engine/HttpRequest.h"

namespace engine {

void HttpRequest::setCallback(Ref* target, Callback callback) {
    RefPtr<Ref> next(target);
    dropCallback();
    _target = std::move(next);
    _callback = std::move(callback);
}

void HttpRequest::deliver(HttpClient* client, HttpResponse* response) {
    // Moved out first: the callback may release the last other reference to
    // this request or set a new callback on it.
    Callback callback = std::move(_callback);
    RefPtr<Ref> target = std::move(_target);
    _callback = nullptr;
    if (callback) callback(client, response);
}

void HttpRequest::dropCallback() {
    _callback = nullptr;
    _target.reset();
}

}  // namespace engine
