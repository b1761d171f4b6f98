#pragma once

#include <ctime>
#include <string>

#include "Classes/data/RkArmamentBase.h"

class RkUserSoldierFighting;

// What owned guns and tanks share: the template row (exact name), the
// in-memory production end, and the deployment id.
class RkUserArmament : public RkArmamentBase {
public:
    bool init() override;

    // time = seconds; the production end = now + seconds.
    void setProductionEndTime(int seconds);
    // Once a second: false without a production end or before it (time
    // counts down); at or after the end time becomes 0, the end is cleared,
    // and true.
    bool resetTime();
    // The production end = now + seconds, `time` untouched.
    void startProduction(int seconds);
    bool isInProduction() const { return _productionEnd != 0; }

    RkArmamentBase* getTemplate() const { return _template; }

    // The row values every gun and tank record carries, in file order:
    // name, lock_id, icon, type, hp, def, speed, dodge, att, hit, att_angle,
    // oil, ammos, time, peoples.
    static void writeRowValues(const RkArmamentBase& row, tinyxml2::XMLElement* to);

    // Deployment id shared with a line-up copy; -1 outside a line-up.
    int tempId = -1;

protected:
    virtual RkArmamentBase* findTemplate(const std::string& rowName) const = 0;
    // A record over a new element named tag under parent, filled from row.
    static void fill(RkUserArmament* record, tinyxml2::XMLElement* parent, const char* tag,
                     const RkArmamentBase& row);

    RkArmamentBase* _template = nullptr;
    time_t _productionEnd = 0;
};

class RkUserTank : public RkUserArmament {
public:
    // Available while no production runs.
    bool canProduction() const { return time.get() == 0 || !isInProduction(); }

    // A new tank under `user`/`tanks`, in production for `seconds`, with a
    // new random id; appended to the tank list. Null without a record.
    static RkUserTank* createRkUserTank(RkArmamentBase* tankTemplate, int seconds);
    // A line-up copy under parent, in no list; the caller owns it.
    static RkUserTank* createRkUserTank(const RkUserTank& tank, tinyxml2::XMLElement* parent);

protected:
    RkArmamentBase* findTemplate(const std::string& rowName) const override;
};

class RkUserGunnery : public RkUserArmament {
public:
    bool canProduction() const { return false; }

    static RkUserGunnery* createRkUserGunnery(RkArmamentBase* gunTemplate, int seconds);
    static RkUserGunnery* createRkUserGunnery(const RkUserGunnery& gun,
                                              tinyxml2::XMLElement* parent);

protected:
    RkArmamentBase* findTemplate(const std::string& rowName) const override;
};
