/*
 * Builds the HTML help pages and the HTTP status sent with each. The page type is checked first,
 * then the account, and only then is the player's text put together, with the outcome of a page
 * action added when there is one. Text from records and outcomes goes through escapeHtml before it
 * joins the markup.
 */
#include "server/HelpPage.h"

#include "server/JsonText.h"
#include "server/PlayerStore.h"

namespace {

// Works in a single pass over the input, so the ampersands it adds are not escaped again: "a<b"
// becomes "a&lt;b".
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Escapes the title but inserts body as markup, so callers must escape any text they put in it.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escapeHtml(title) +
           "</title></head>\n<body><h1>" + escapeHtml(title) + "</h1>\n" + body +
           "</body></html>\n";
}

}  // namespace

const char* HelpPage::titleOf(int pageType) {
    switch (pageType) {
        case 2001:
            return "Create a legion";
        case 2002:
            return "Join a legion";
        case 3001:
            return "Player overview";
        default:
            return nullptr;
    }
}

HelpPage HelpPage::build(int pageType, const PlayerAccount* account,
                         const HelpPageOutcome* outcome) {
    const char* title = titleOf(pageType);
    // A null title marks an unknown type. This comes before the account test, so an unknown type
    // gives 404 even without a session.
    if (title == nullptr)
        return {404, page("Page not found", "<p>No help page of this type.</p>\n")};
    if (account == nullptr) return {403, page("Session expired", "<p>Please log in again.</p>\n")};
    std::string body = "<p class=\"player\">" +
                       escapeHtml(json_text::getString(account->record, "name")) +
                       "</p>\n<p class=\"level\">Level " +
                       std::to_string(json_text::getInt(account->record, "level")) + "</p>\n";
    // Without an outcome the page only shows the player and answers 200; otherwise the outcome
    // sets the status.
    if (!outcome) return {200, page(title, body)};
    body += "<p class=\"outcome\">" + escapeHtml(outcome->note) + "</p>\n";
    return {outcome->status, page(title, body)};
}
