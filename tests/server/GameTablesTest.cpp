/*
 * Writes small XML tables into a temporary directory and looks rows up in them through GameTables.
 * The tests rewrite files between lookups to show when a file is parsed again, what a broken one
 * yields and how names are matched.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/TempDir.h"
#include "server/GameTables.h"

namespace {

class GameTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogCapture::setEchoToStdout(false);
        ASSERT_TRUE(_dir.ok());
    }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the next lookup. The name is appended directly, so the directory path has to end
        // in a separator.
        std::ofstream(_dir.path() + name, std::ios::binary) << text;
    }

    static std::string battles(const std::string& oil) {
        return R"(<data version="1"><battles><item name="G"><item name="B" oil=")" + oil +
               R"("/></item></battles><instances/></data>)";
    }

    int oilOfB() {
        // -1 stands for a row not found; a row without the attribute would give 0.
        const tinyxml2::XMLElement* battle = _tables.battle("battles", "G", "B");
        return battle == nullptr ? -1 : battle->IntAttribute("oil");
    }

    // Declared before _tables, which takes its path when constructed and is destroyed first.
    engine::TempDir _dir{"rk_tables_test_"};
    GameTables _tables{_dir.path()};
};

TEST_F(GameTablesTest, AChangedFileIsReadAgainAndAnUnchangedOneIsNot) {
    write("battle.xml", battles("30"));
    EXPECT_EQ(oilOfB(), 30);
    EXPECT_EQ(oilOfB(), 30);
    EXPECT_EQ(_tables.parseCount("battle.xml"), 1);

    // The new text has the same length as the old, so file size alone could not reveal the change.
    write("battle.xml", battles("45"));
    EXPECT_EQ(oilOfB(), 45);
    EXPECT_EQ(_tables.parseCount("battle.xml"), 2);
}

TEST_F(GameTablesTest, AMissingOrBrokenFileFindsNothingUntilItIsMended) {
    EXPECT_EQ(oilOfB(), -1);
    write("battle.xml", battles("30"));
    EXPECT_EQ(oilOfB(), 30);

    engine::LogCapture::clear();
    write("battle.xml", "<data><battles><item name=\"G\">");
    // The rows read earlier are not kept once the file is broken: the answer is -1, not 30.
    EXPECT_EQ(oilOfB(), -1);
    EXPECT_TRUE(engine::LogCapture::contains("battle.xml is not well-formed"));

    write("battle.xml", battles("12"));
    EXPECT_EQ(oilOfB(), 12);
}

TEST_F(GameTablesTest, LookupsMatchAsTheGameDoes) {
    write("battle.xml", battles("30"));
    write(
        "weapon.xml",
        R"(<data><tanks><item name="TANK_sherman_m4" oil="1"/><item name="TANK_panzer" oil="2"/></tanks></data>)");
    write("pvpMap.xml", R"(<data><pvp><item name="MAP_A" lock_id="3"/></pvp></data>)");
    // Battles and groups by exact name, in their own list only.
    EXPECT_EQ(_tables.battle("instances", "G", "B"), nullptr);
    EXPECT_EQ(_tables.battle("battles", "G", "BB"), nullptr);
    EXPECT_EQ(_tables.battle("battles", "", "B"), nullptr);
    // Tank and hero rows by the beginning of their names.
    ASSERT_NE(_tables.tank("TANK_sherman"), nullptr);
    EXPECT_EQ(_tables.tank("TANK_sherman")->IntAttribute("oil"), 1);
    EXPECT_EQ(_tables.tank("TANK_tiger"), nullptr);
    // Every name begins with the empty string, so an empty prefix needs its own refusal.
    EXPECT_EQ(_tables.tank(""), nullptr);
    ASSERT_NE(_tables.pvpMap(3), nullptr);
    EXPECT_EQ(_tables.pvpMap(4), nullptr);
}

}  // namespace
