#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkAwardItem.h"
#include "Classes/data/RkConsumeItem.h"
#include "Classes/data/RkDataObjectBase.h"

// A claimable gift of the player file. Claim-state codes: 0 claimable now,
// 1 not yet claimable, 2 already claimed (ascending order puts claimable
// gifts first).
class RkUserGiftBase : public RkDataObjectBase {
public:
    bool init() override;
    virtual bool canGetAward() const { return false; }
    virtual bool canGetAward(const std::string& key) const;
    // Grants the awards without notices, then marks the gift claimed.
    virtual void getAwards();
    virtual int getCanGetAwardState() const;

    static bool cmpStateAsc(const RkUserGiftBase* a, const RkUserGiftBase* b);

    RkDataPropertyTemplate<int> id;
    RkDataPropertyTemplate<int> state;
    RkDataPropertyTemplate<RkStringStruct> title;
    RkDataPropertyTemplate<RkStringStruct> icon;
    RkDataPropertyTemplate<RkStringStruct> desc;
    RkVectorDataTemplate<RkAwardItem> awards;
};

// The first-pay gift: claimable once the player has paid. An element
// without an `id` (the server sent no gift) is no gift.
class RkUserFirstPayGift : public RkUserGiftBase {
public:
    bool init() override;
    bool canGetAward() const override;
};

class RkUserVipGift : public RkUserGiftBase {
public:
    bool init() override;
    bool canGetAward() const override;

    RkDataPropertyTemplate<int> vip_level;
};

// Mission, everyday and growth gifts: claimable when every request is met.
class RkUserReqGiftBase : public RkUserGiftBase {
public:
    bool init() override;
    bool canGetAward() const override;

    RkVectorDataTemplate<RkConsumeItem> requests;
};

// An activity gift keyed by its `key` attribute (the store loads that list
// as plain award rows, so these are not made from the file).
class RkUserActivityGift : public RkUserGiftBase {
public:
    bool init() override;
    bool canGetAward(const std::string& key) const override;

    RkDataPropertyTemplate<RkStringStruct> key;
};
