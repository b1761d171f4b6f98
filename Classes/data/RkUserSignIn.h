#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkAwardItem.h"
#include "Classes/data/RkDataObjectBase.h"

// One day of the daily sign-in cycle: `date` days after the player's
// `sign_in_date`.
class RkUserSignIn : public RkDataObjectBase {
public:
    bool init() override;

    // Signed: 3 when state is 1, else 2. Not signed, by calendar day against
    // today: 1 missed (may be made up), 0 today, 2 to come. A malformed
    // `sign_in_date` gives 2: the entry cannot be signed.
    int getCanSignInState() const;
    bool canSignIn() const;

    RkDataPropertyTemplate<int> id;
    RkDataPropertyTemplate<int> date;
    RkDataPropertyTemplate<int> state;
    RkVectorDataTemplate<RkAwardItem> awards;
};
