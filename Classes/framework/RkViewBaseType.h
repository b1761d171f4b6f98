#pragma once

// The view type number of RkViewBase; it names the view's animations
// "view_<type>_<n>". Its own type, so its change events are told apart from
// plain integers. 11 is the shared building-upgrade page.
enum RkViewBaseType : int {
    RkViewBaseTypeNone = 0,
    RkViewBaseTypeBuildingUpgrade = 11,
};
