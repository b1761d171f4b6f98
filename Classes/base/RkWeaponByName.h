#pragma once

#include <string>

class RkWeaponTemplate;

// The hand weapon whose "name" equals name exactly (the table's own lookup
// takes the first name that begins with it, so an empty name would match
// the first weapon); null when there is none.
RkWeaponTemplate* rkWeaponByExactName(const std::string& name);
