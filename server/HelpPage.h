#pragma once

#include <string>

struct PlayerAccount;

// A small HTML page of the help servlet, so the in-game web page has
// something real to open: 2001 create a legion, 2002 join a legion,
// 3001 the player's overview.
struct HelpPage {
    int status = 200;
    std::string html;

    // account is null when the query named no live session.
    static HelpPage build(int pageType, const PlayerAccount* account);
};
