/*
 * Reads the page type out of an address, names help pages, and fetches a page over HTTP for its
 * status and title, with no state kept between calls.
 */
#include "app/RkPlayPages.h"

#include <httplib.h>

#include <cstdlib>

#include "server/HelpPage.h"

int RkPlayPages::typeOf(const std::string& address) {
    const size_t query = address.find('?');
    if (query == std::string::npos) return 0;
    for (size_t at = query + 1; at < address.size();) {
        const size_t end = address.find('&', at);
        // Without a further "&" the length is npos, which takes the rest. "?id=7&type=3" is read
        // as "id=7", then "type=3", and gives 3.
        const std::string pair = address.substr(at, end == std::string::npos ? end : end - at);
        if (pair.compare(0, 5, "type=") == 0) return std::atoi(pair.c_str() + 5);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return 0;
}

std::string RkPlayPages::titleOf(int pageType) {
    const char* title = HelpPage::titleOf(pageType);
    return title ? title : "help page";
}

RkPlayPages::Loaded RkPlayPages::load(const std::string& base, const std::string& path,
                                      double timeoutSeconds) {
    Loaded loaded;
    httplib::Client client(base);
    // The client takes whole seconds and microseconds apart: 2.5 becomes 2 and 500000.
    const auto whole = static_cast<time_t>(timeoutSeconds);
    const auto micros = static_cast<time_t>((timeoutSeconds - static_cast<double>(whole)) * 1e6);
    client.set_connection_timeout(whole, micros);
    client.set_read_timeout(whole, micros);
    httplib::Result result = client.Get(path.c_str());
    if (!result) return loaded;
    loaded.status = result->status;
    const size_t open = result->body.find("<title>");
    const size_t close = result->body.find("</title>");
    if (open != std::string::npos && close != std::string::npos && close > open)
        loaded.title = result->body.substr(open + 7, close - open - 7);
    return loaded;
}
