#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "server/JsonText.h"

// The starting player must name only units, weapons, buildings, skills and
// modules that the sample data set defines.
namespace {

std::set<std::string> namesIn(const std::string& file, const char* attribute) {
    std::set<std::string> names;
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(doc.LoadFile((std::string(RK_RES_DIR) + "/xml/" + file).c_str()),
              tinyxml2::XML_SUCCESS)
        << file;
    std::vector<const tinyxml2::XMLElement*> stack{doc.RootElement()};
    while (!stack.empty()) {
        const tinyxml2::XMLElement* element = stack.back();
        stack.pop_back();
        if (element == nullptr) continue;
        if (const char* value = element->Attribute(attribute)) names.insert(value);
        for (auto* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            stack.push_back(child);
        }
    }
    return names;
}

TEST(TemplateTest, StartingPlayerNamesExistInTheSampleData) {
    std::ifstream in(std::string(RK_SERVER_FIXTURES) + "/player_template.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document record;
    ASSERT_TRUE(json_text::parse(text.str(), record) && record.IsObject());

    auto soldiers = namesIn("soldier.xml", "name");
    auto supers = namesIn("super.xml", "name");
    auto weapons = namesIn("weapon.xml", "name");
    auto buildings = namesIn("buildingUpgrade.xml", "name");
    auto skills = namesIn("skill.xml", "name");
    auto modules = namesIn("module.xml", "id");

    for (const auto& squad : record["soldiers"].GetArray()) {
        EXPECT_TRUE(soldiers.count(json_text::getString(squad, "title")))
            << json_text::getString(squad, "title");
        EXPECT_TRUE(weapons.count(json_text::getString(squad, "weapon_name")));
        for (const auto& skill : squad["soldier_skills"].GetArray()) {
            EXPECT_TRUE(skills.count(json_text::getString(skill, "name")));
        }
    }
    for (const auto& hero : record["superHeros"].GetArray()) {
        EXPECT_TRUE(supers.count(json_text::getString(hero, "title")))
            << json_text::getString(hero, "title");
        EXPECT_TRUE(weapons.count(json_text::getString(hero, "weapon_name")));
        for (const auto& skill : hero["super_skills"].GetArray()) {
            EXPECT_TRUE(skills.count(json_text::getString(skill, "name")));
        }
    }
    for (const auto& weapon : record["weapons"].GetArray()) {
        EXPECT_TRUE(weapons.count(json_text::getString(weapon, "name")))
            << json_text::getString(weapon, "name");
    }
    EXPECT_EQ(record["buildings"].Size(), 8u);
    for (const auto& building : record["buildings"].GetArray()) {
        EXPECT_TRUE(buildings.count(json_text::getString(building, "name")));
    }
    for (const auto& free : record["skillFreeCounts"].GetArray()) {
        EXPECT_TRUE(skills.count(json_text::getString(free, "name")));
    }
    for (const auto& module : record["moduels"].GetArray()) {
        EXPECT_TRUE(modules.count(std::to_string(json_text::getInt(module, "id"))));
    }
}

}  // namespace
