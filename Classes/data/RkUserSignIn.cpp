/*
 * Decides whether one day of the sign-in cycle can be signed now. The entry's own `state` is
 * looked at first; an unsigned entry is then placed on the calendar by counting from the player's
 * start date and compared with today.
 */
#include "Classes/data/RkUserSignIn.h"

#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkUserClock.h"
#include "Classes/data/RkUserData.h"
#include "engine/Log.h"

bool RkUserSignIn::init() {
    id.bind(getXmlRoot(), "id");
    date.bind(getXmlRoot(), "date");
    state.bind(getXmlRoot(), "state");
    awards.loadChilds(RkDataBase::FindXmlChildByTag(getXmlRoot(), "award"));
    return true;
}

int RkUserSignIn::getCanSignInState() const {
    if (state.get() != 0) return state.get() == 1 ? 3 : 2;
    RkUserData* user = RkUserData::peekRkUserData();
    RkUserClock::Date start;
    if (!user || !RkUserClock::parseDate(user->sign_in_date.getString(), start)) {
        engine::log("sign-in: malformed sign_in_date \"%s\"; entry %d cannot be signed",
                    user ? user->sign_in_date.getCString() : "", id.get());
        return 2;
    }
    // With a start on the 1st and `date` 3 the entry falls on the 4th: on the 5th it is missed
    // (1), on the 4th it is due (0), on the 3rd it is still to come (2).
    const int c =
        RkUserClock::compareDays(RkUserClock::addDays(start, date.get()), RkUserClock::today());
    return c < 0 ? 1 : (c == 0 ? 0 : 2);
}

bool RkUserSignIn::canSignIn() const {
    const int s = getCanSignInState();
    return s == 0 || s == 1;
}
