#pragma once

#include <string>

struct PlayerAccount;

// A small HTML page of the help servlet, so the in-game web page has
// something real to open: 2001 create a legion, 2002 join a legion,
// 3001 the player's overview.
struct HelpPage {
    // What a page did for the player when it was loaded: the status of the
    // page and a line it shows.
    struct Outcome {
        int status = 200;
        std::string note;
    };

    int status = 200;
    std::string html;

    // account is null when the query named no live session; outcome, when
    // given, is what the page did for that player.
    static HelpPage build(int pageType, const PlayerAccount* account,
                          const Outcome* outcome = nullptr);
};
