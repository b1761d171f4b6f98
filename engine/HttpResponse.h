#pragma once

#include "engine/HttpRequest.h"
#include "engine/Ref.h"

#include <string>

namespace engine {

// The outcome of one request as the completion callback sees it. It is
// valid for the duration of the callback.
class HttpResponse {
public:
    explicit HttpResponse(HttpRequest* request) : _request(request) {}

    HttpRequest* getRequest() const { return _request.get(); }
    // True only for a complete response with a 2xx status.
    bool succeeded() const { return _succeeded; }
    // The HTTP status, or -1 when no response arrived.
    long getStatusCode() const { return _code; }
    const std::string& getBody() const { return _body; }
    const std::string& getErrorText() const { return _error; }

    void setResult(bool succeeded, long code, std::string body, std::string error) {
        _succeeded = succeeded;
        _code = code;
        _body = std::move(body);
        _error = std::move(error);
    }

private:
    RefPtr<HttpRequest> _request;
    bool _succeeded = false;
    long _code = -1;
    std::string _body;
    std::string _error;
};

}  // namespace engine
