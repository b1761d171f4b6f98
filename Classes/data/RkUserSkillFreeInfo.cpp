/*
 * Keeps the remaining free uses of a support skill as an element of the player record. Creation
 * writes the element, binds it and then adds it to the player's list.
 */
#include "Classes/data/RkUserSkillFreeInfo.h"

#include "Classes/data/RkUserData.h"

bool RkUserSkillFreeInfo::init() {
    name.bind(getXmlRoot(), "name");
    free_count.bind(getXmlRoot(), "free_count");
    return true;
}

// No search for the name is made first, so a caller wanting one record per skill must look before
// calling.
RkUserSkillFreeInfo* RkUserSkillFreeInfo::createRkUserSkill(const std::string& skillName,
                                                            int freeCount) {
    RkUserData* user = RkUserData::getRkUserData();
    tinyxml2::XMLElement* parent = user->skill_free_count.getXmlElement();
    if (!parent) return nullptr;
    auto* info = new RkUserSkillFreeInfo();
    info->parseByXML(parent, user->getDocument(), "skill");
    info->getXmlRoot()->SetAttribute("name", skillName.c_str());
    info->getXmlRoot()->SetAttribute("free_count", freeCount);
    info->init();
    user->skill_free_count.add(info);
    return info;
}
