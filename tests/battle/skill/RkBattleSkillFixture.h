#pragma once

#include <tinyxml2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Utility/RkRandomSource.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "engine/JavaBridge.h"
#include "tests/battle/unit/RkBattleUnitFixture.h"

// A fixture battle for the skills: members of the sample layouts on the
// test world, skill rows written per test, a player record with money,
// ammunition and free uses, and recorded notices and analytics.
class RkBattleSkillFixture : public RkBattleUnitFixture {
protected:
    void SetUp() override {
        RkBattleUnitFixture::SetUp();
        engine::JavaBridge::getInstance().reset();
    }
    void TearDown() override {
        RkRandomSource::set({}, {});
        // Squads let their skills go before any squad is deleted, as the
        // world does.
        for (auto& squad : squads) squad->releaseSkills();
        // Squads go before the members they list, as in the battle.
        world.skillFighters.clear();
        RkBattleUnitFixture::TearDown();
        rows.clear();
    }

    // A skill row of the type with the attributes given as XML text
    // (`att="5" speed="2"`), named "SKILL_T<type>" unless named there.
    RkSkillTemplate* row(int type, const std::string& attributes = "") {
        auto document = std::make_unique<tinyxml2::XMLDocument>();
        const std::string named = attributes.find("name=") == std::string::npos
                                      ? "name=\"SKILL_T" + std::to_string(type) + "\" "
                                      : std::string();
        const std::string text =
            "<item " + named + "type=\"" + std::to_string(type) + "\" " + attributes + "/>";
        document->Parse(text.c_str());
        auto* skill = new RkSkillTemplate();
        skill->parseByXML(document->RootElement());
        skill->init();
        rows.push_back({std::move(document), engine::RefPtr<RkSkillTemplate>(skill)});
        skill->release();
        return skill;
    }

    // A squad of `count` sample soldiers standing 10 apart from `at`.
    RkBattleSoldier* squadAt(const engine::Vec2& at, int count = 1, int side = kSideOwn,
                             int maxHp = 100) {
        std::vector<RkBattlePlayer*> members;
        for (int i = 0; i < count; ++i)
            members.push_back(addMember(at + engine::Vec2(10.f * i, 0.f), side, "", maxHp));
        return addSquad(members, side);
    }

    // The player record with these attributes on `user` and children
    // (server settings go into `config`).
    RkUserData* loadUser(const std::string& userAttributes, const std::string& freeUses = "",
                         const std::string& settings = "") {
        assets.writeWritable("user.xml", "<?xml version=\"1.0\"?>\n<data><config>" + settings +
                                             "</config><user " + userAttributes +
                                             "><skill_free_count>" + freeUses +
                                             "</skill_free_count></user></data>\n");
        RkUserData::destroyRkUserData();
        return RkUserData::getRkUserData();
    }
    static std::string setting(const std::string& name, const std::string& value) {
        return "<item name=\"" + name + "\" value=\"" + value + "\"/>";
    }

    // The values of the "skill_use" analytics events, in order.
    static std::vector<std::string> skillUses() {
        std::vector<std::string> values;
        for (const auto& call : engine::JavaBridge::getInstance().getCallsTo("GameEvent")) {
            if (call.args.size() == 2 && call.args[0] == "skill_use")
                values.push_back(call.args[1]);
        }
        return values;
    }

    // The generator hands out these raw numbers in turn, the last one again
    // once they run out: RkUtility::random(a, b) gives a + n % (b - a + 1).
    void injectRandom(std::vector<long> values) {
        auto sequence = std::make_shared<std::vector<long>>(std::move(values));
        auto index = std::make_shared<size_t>(0);
        RkRandomSource::set([](long) {},
                            [sequence, index]() {
                                const long value =
                                    (*sequence)[std::min(*index, sequence->size() - 1)];
                                ++*index;
                                return value;
                            });
    }

    // Enough frames for a wait of `seconds` to end.
    static void waitSeconds(float seconds) {
        engine::testkit::stepFixedFrames(static_cast<int>(seconds * 60.f) + 3);
    }

    FakeHooks notices;

private:
    struct Row {
        std::unique_ptr<tinyxml2::XMLDocument> document;
        engine::RefPtr<RkSkillTemplate> skill;
    };
    std::vector<Row> rows;
};
