#pragma once

#include <string>

struct PlayerAccount;

// A small HTML page of the help servlet, so the in-game web page has
// something real to open: 2001 create a legion, 2002 join a legion,
// 3001 the player's overview.
// What a page did for the player when it was loaded: the status of the
// page and a line it shows.
struct HelpPageOutcome {
    int status = 200;
    std::string note;
};

struct HelpPage {
    int status = 200;
    std::string html;

    // "Create a legion" (2001), "Join a legion" (2002), "Player overview"
    // (3001); null for any other type.
    static const char* titleOf(int pageType);

    // account is null when the query named no live session; outcome, when
    // given, is what the page did for that player.
    static HelpPage build(int pageType, const PlayerAccount* account,
                          const HelpPageOutcome* outcome = nullptr);
};
