// The skills' cool-down battle: two sides of twelve squads of four members
// on the sample data, each squad carrying one active skill (mines, fixed
// mines, cloaking, the effect carriers, cure, demining, map centring, the
// rocket barrage) and the passive ones (command, aura, healing, permanent
// buffer). With `fire` 1 every squad taps its skill again whenever it is
// free, once a second, for 60 simulated seconds of fixed frames; with 0 the
// skills are carried but never tapped, so the difference is the cost of
// using them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/battle/effect/RkEffectsBase.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "bench/RkBenchBattleWorld.h"
#include "engine/Director.h"
#include "engine/FrameCache.h"
#include "engine/Scene.h"
#include "engine/Testing.h"
#include "tests/support/RkTestAssetRoot.h"

namespace {

// Sets two lines of squads facing each other, in a world that tracks playing effects and otherwise
// answers with fixed or empty values. Each pass is set up with the clock stopped, then 60 rounds
// are timed, each one tapping sweep followed by 60 frames. Effects stay listed and on the scene
// until their end call. The user file and the skill rows are made once and outlive all passes;
// skills, squads and engine state go in that order after each pass.
constexpr int kSquadsPerSide = 12;
constexpr int kMembersPerSquad = 4;
constexpr int kFramesPerSecond = 60;
constexpr int kSeconds = 60;
// Squad s of either side takes entry s, so there must be at least kSquadsPerSide entries; here
// both are 12.
constexpr int kActiveTypes[] = {1, 8, 3, 4, 5, 6, 7, 12, 15, 16, 17, 18};
constexpr int kPassiveTypes[] = {25, 26, 27, 28};

// Effects go on the scene while they play; nothing fires bullets.
class SkillWorld : public RkBenchBattleWorld, public engine::Ref {
public:
    explicit SkillWorld(engine::Scene* scene) : _scene(scene) { setCurrWorld(this); }
    // Clears the current world whichever it is, so one world must be gone before the next is made;
    // the RefPtr local to each pass sees to that.
    ~SkillWorld() override { setCurrWorld(nullptr); }

    const std::vector<RkBattlePlayer*>& getPlayers() const override { return players; }
    const std::vector<RkBattleSoldier*>& getSoldiers() const override { return soldiers; }
    const std::vector<engine::Vec2>& getOccupyPoints() const override { return _points; }
    void addOccupyPoint(const engine::Vec2&) override {}
    void removeOccupyPoint(const engine::Vec2&) override {}
    engine::ui::ScrollView* getMapView() const override { return nullptr; }
    RkMapObstacleData* getObstacleData() const override { return nullptr; }
    RkBattleItem* getBattleItem() const override { return nullptr; }
    void onPlayEffect(RkEffectsBase* effect) override {
        effects.push_back(effect);
        if (!effect->parent()) _scene->addChild(effect);
    }
    // The list entry goes first, since removeFromParent may free the effect. An effect that isn't
    // listed is still taken off its parent.
    void onPlayEffectEnd(RkEffectsBase* effect) override {
        auto found = std::find(effects.begin(), effects.end(), effect);
        if (found != effects.end()) effects.erase(found);
        if (effect->parent()) effect->removeFromParent();
    }
    void hitSoldier(RkEffectsBase*) override {}
    int getBattleSeconds() const override { return 0; }
    const std::vector<RkBattleFighter*>& getRemainFighters() const override { return _fighters; }
    void removeDataFromRemainFighters(RkBattleFighter*) override {}
    void removeDataFromCurrFighters(RkBattleFighter*) override {}
    void removeFighter(RkBattlePlayer*) override {}
    const std::vector<RkEffectsBase*>& getEffects() const override { return effects; }

    std::vector<RkBattlePlayer*> players;
    std::vector<RkBattleSoldier*> soldiers;
    std::vector<RkEffectsBase*> effects;

private:
    engine::Scene* _scene;
    std::vector<engine::Vec2> _points;
    std::vector<RkBattleFighter*> _fighters;
};

// One skill row per type, with figures that keep each use short.
class SkillRows {
public:
    SkillRows() {
        std::string text = "<skills>";
        // Rows are made for all 28 types, also those no squad carries, so that type t sits at
        // index t - 1.
        for (int type = 1; type <= 28; ++type) {
            text += "<item name=\"SKILL_BENCH_" + std::to_string(type) + "\" type=\"" +
                    std::to_string(type) +
                    "\" speed=\"1\" hit=\"40\" att=\"20\" att_angle=\"100\" def=\"2\" hp=\"30\" "
                    "ammos=\"1000\" duration=\"2\" detect_range=\"200\"/>";
        }
        text += "</skills>";
        _document.Parse(text.c_str());
        for (auto* e = _document.RootElement()->FirstChildElement(); e;
             e = e->NextSiblingElement()) {
            auto* row = new RkSkillTemplate();
            row->parseByXML(e);
            row->init();
            _rows.emplace_back(row);
            row->release();
        }
    }
    // The type must be 1 to 28; type 12 gives _rows[11].
    RkSkillTemplate* of(int type) const { return _rows[static_cast<size_t>(type - 1)].get(); }

private:
    tinyxml2::XMLDocument _document;
    // Declared after _document, so the rows are destroyed before the XML they were parsed from.
    std::vector<engine::RefPtr<RkSkillTemplate>> _rows;
};

void writePlayer(const RkTestAssetRoot& assets) {
    std::string settings;
    const std::pair<const char*, const char*> values[] = {
        {"katyusha_width", "100"},      {"katyusha_height", "60"},
        {"katyusha_row", "2"},          {"katyusha_col", "3"},
        {"katyusha_attack_count", "6"}, {"katyusha_attack_interval", "1"}};
    for (const auto& value : values)
        settings +=
            std::string("<item name=\"") + value.first + "\" value=\"" + value.second + "\"/>";
    assets.writeWritable("user.xml", "<?xml version=\"1.0\"?>\n<data><config>" + settings +
                                         "</config><user curr_ammos=\"1000000\"/></data>\n");
    // Dropped once the file is written, so that the next access builds the user data anew instead
    // of keeping what was loaded before.
    RkUserData::destroyRkUserData();
    RkUserData::getRkUserData();
}

// Own squads fire toward the enemy, enemy squads back.
float side(const RkBattleSoldier* squad) {
    // Side 10 stands at x 300 and aims toward larger x; the other side, at x 1700, aims back
    // toward smaller x.
    return squad->side == 10 ? 1.f : -1.f;
}

void BM_SkillsCooldownBattle(benchmark::State& state) {
    const bool fire = state.range(0) != 0;
    RkTestAssetRoot assets("skills-bench", RK_RES_DIR);
    writePlayer(assets);
    SkillRows rows;
    long long frames = 0;
    long long uses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::testkit::resetEngine(1700000000, 13);
        engine::FrameCache::getInstance().removeAll();
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        engine::testkit::stepFixedFrames(1);
        engine::RefPtr<SkillWorld> world(new SkillWorld(scene));
        world->release();
        std::vector<std::unique_ptr<RkBattleSoldier>> squads;
        // One skill per squad, own squads first. These are plain pointers, not to be used once
        // releaseSkills has run.
        std::vector<RkBattleSkillBase*> active;
        // This variable hides the function side() inside the setup loop; the aim further down is
        // outside it and calls the function.
        for (int side : {10, 20}) {
            const float x = side == 10 ? 300.f : 1700.f;
            for (int s = 0; s < kSquadsPerSide; ++s) {
                squads.push_back(std::make_unique<RkBattleSoldier>());
                RkBattleSoldier* squad = squads.back().get();
                squad->side = side;
                squad->isAIControlled = true;
                // Counts on over both sides, 1 to 24, so no two squads share a number.
                squad->tempId = static_cast<int>(squads.size());
                world->soldiers.push_back(squad);
                for (int m = 0; m < kMembersPerSquad; ++m) {
                    RkBattlePlayer* member = RkBattlePlayer::create();
                    member->side = side;
                    member->setJsonName("LayerBattlePlayer.csb");
                    member->setAttAngle("WEAPON_garand");
                    member->getAttributes()->maxHp.set(100);
                    // 20 short of full, so the cure and healing skills have something to restore.
                    member->hp.set(80);
                    member->setMapPosition(engine::Vec2(x + 15.f * m, 200.f + 150.f * s));
                    member->loadJsonWithUI();
                    member->init(false);
                    scene->addChild(member->getOuterNode());
                    squad->addPlayer(member);
                    world->players.push_back(member);
                }
                for (int type : kPassiveTypes) squad->createSkill(rows.of(type), 1);
                active.push_back(squad->createSkill(rows.of(kActiveTypes[s]), 1));
            }
        }
        state.ResumeTiming();
        for (int second = 0; second < kSeconds; ++second) {
            // With fire 0 this loop ends at once, while the frames below still run and are timed.
            for (size_t i = 0; fire && i < active.size(); ++i) {
                RkBattleSkillBase* skill = active[i];
                RkBattleSoldier* squad = skill->getSoldier();
                // A squad is passed over while its skill is waiting or the squad still has a
                // current skill; its next chance comes a simulated second later.
                if (skill->isWaiting() || squad->getCurrSkill()) continue;
                skill->doSkill();
                // Counts calls, at most one per squad and second: 24 squads over 60 seconds give
                // no more than 1440 a pass.
                ++uses;
                // The barrage waits for its target: within reach, clear of
                // its own squad.
                if (squad->getCurrSkill() == skill) {
                    // front() needs a squad with at least one member. The first own squad is
                    // placed at x 300 to 345, so from there its target is x 480, 180 ahead of the
                    // front member.
                    const engine::Vec2 from = squad->getPlayers().front()->getPosition();
                    skill->moveToPoint(from + engine::Vec2(side(squad) * 180.f, 0.f));
                }
            }
            for (int f = 0; f < kFramesPerSecond; ++f) engine::testkit::stepFixedFrames(1);
        }
        frames += kSeconds * kFramesPerSecond;
        state.PauseTiming();
        for (auto& squad : squads) squad->releaseSkills();
        squads.clear();
        engine::testkit::resetEngine();
        state.ResumeTiming();
    }
    // Timed seconds over frames, the tapping included; three passes of 3600 make 10800 frames.
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
    state.counters["uses"] = static_cast<double>(uses) / static_cast<double>(state.iterations());
}
// Each iteration is a whole battle, so the time shown for it covers 3600 frames.
BENCHMARK(BM_SkillsCooldownBattle)
    ->ArgName("fire")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
