#pragma once

#include <string>

// The in-game web pages of a headless run: what each page type is called
// and loading a page as the player's browser would.
class RkPlayPages {
public:
    struct Loaded {
        // 0 when nothing answered.
        int status = 0;
        std::string title;
    };

    // The page type named by the address's "type" query value; 0 when none.
    static int typeOf(const std::string& address);
    // The help page's own title; "help page" for a type it does not know.
    static std::string titleOf(int pageType);
    // GET of path on the server at base ("http://host:port").
    static Loaded load(const std::string& base, const std::string& path, double timeoutSeconds);
};
