/*
 * Binds an instructor row's fields to its XML attributes and loads the rows from the table's
 * "instructor" element.
 */
#include "Classes/data/RkInstructorData.h"

bool RkInstructorTemplate::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    name.bind(e, "name");
    title.bind(e, "title");
    lock_id.bind(e, "lock_id");
    icon.bind(e, "icon");
    biography_url.bind(e, "biography_url");
    desc.bind(e, "desc");
    return true;
}

RkInstructorData::RkInstructorData() {
    // Only names the file; init() loads the rows.
    setFilePath(RkString("xml/instructor.xml"));
}

bool RkInstructorData::init() {
    _instructors.loadChilds(findChildByTag("instructor"));
    return true;
}
