#include "engine/HttpRequest.h"

namespace engine {

HttpRequest::~HttpRequest() {
    dropCallback();
}

void HttpRequest::setCallback(Ref* target, Callback callback) {
    if (target) target->retain();
    dropCallback();
    _target = target;
    _callback = std::move(callback);
}

void HttpRequest::deliver(HttpClient* client, HttpResponse* response) {
    // Moved out first: the callback may release the last other reference to
    // this request or set a new callback on it.
    Callback callback = std::move(_callback);
    Ref* target = _target;
    _callback = nullptr;
    _target = nullptr;
    if (callback) callback(client, response);
    if (target) target->release();
}

void HttpRequest::dropCallback() {
    _callback = nullptr;
    if (_target) {
        Ref* target = _target;
        _target = nullptr;
        target->release();
    }
}

}  // namespace engine
