/*
 * Describes the instructor table: a row type whose properties are bound in its init(), and a table
 * object that owns the list of rows. Callers reach the table through the static getter and read
 * the rows by const reference.
 */
#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkDataTableInstance.h"

// An instructor of the staff department, named by the skills it teaches.
class RkInstructorTemplate : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<RkStringStruct> title;
    // Matches the "id" of the RkModuelItem row that locks this instructor.
    RkDataPropertyTemplate<int> lock_id;
    RkDataPropertyTemplate<RkStringStruct> icon;
    RkDataPropertyTemplate<RkStringStruct> biography_url;
    RkDataPropertyTemplate<RkStringStruct> desc;
};

// "xml/instructor.xml".
class RkInstructorData : public RkDataBase {
public:
    static RkInstructorData* getRkInstructorData() {
        return RkDataTableInstance<RkInstructorData>::get();
    }
    static void destroyRkInstructorData() { RkDataTableInstance<RkInstructorData>::destroy(); }

    bool init() override;

    // The reference points into the table object, so it must not outlive it.
    const RkVectorDataTemplate<RkInstructorTemplate>& getInstructors() const {
        return _instructors;
    }

private:
    // The constructor is private, so the instance holder needs friendship to create the table.
    friend class RkDataTableInstance<RkInstructorData>;
    RkInstructorData();

    RkVectorDataTemplate<RkInstructorTemplate> _instructors;
};
