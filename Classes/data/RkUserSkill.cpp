/*
 * Holds one learned skill as a name and level bound to an XML element. A new skill gets its
 * attributes before init() binds them, so the properties start from the given values.
 */
#include "Classes/data/RkUserSkill.h"

bool RkUserSkill::init() {
    name.bind(getXmlRoot(), "name");
    level.bind(getXmlRoot(), "level");
    return true;
}

RkUserSkill* RkUserSkill::createRkUserSkill(const std::string& skillName, int skillLevel,
                                            tinyxml2::XMLElement* parent) {
    if (!parent) return nullptr;
    auto* skill = new RkUserSkill();
    skill->parseByXML(parent, parent->GetDocument(), "item");
    skill->getXmlRoot()->SetAttribute("name", skillName.c_str());
    skill->getXmlRoot()->SetAttribute("level", skillLevel);
    skill->init();
    return skill;
}
