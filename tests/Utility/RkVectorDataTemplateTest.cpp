/*
 * Tests a list that builds one row object per child element of an XML node, finds rows by
 * attribute, and reports rows added or removed. The list owns its rows but not their elements:
 * removing or clearing deletes the objects while the XML stays in the document. The fixture counts
 * live rows and expects none after each test, so a leaked row fails whichever test caused it. The
 * document belongs to the fixture and therefore outlives the lists declared inside the tests.
 */
#include "Classes/Utility/RkVectorDataTemplate.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkDataObjectBase.h"
#include "tests/Utility/RkEventRecorder.h"

namespace {

int countChildren(const tinyxml2::XMLElement* parent) {
    int n = 0;
    for (auto* c = parent->FirstChildElement(); c; c = c->NextSiblingElement()) ++n;
    return n;
}

class UnitRow : public RkDataObjectBase {
public:
    static int alive;
    UnitRow() { ++alive; }
    ~UnitRow() override { --alive; }
    // Binding needs the row's element, so the element has to be set before init runs; the test
    // that builds a row by hand calls parseByXML first for that reason.
    bool init() override {
        id.bind(getXmlRoot(), "id");
        name.bind(getXmlRoot(), "name");
        return true;
    }
    RkDataPropertyTemplate<int> id;
    RkDataPropertyTemplate<RkStringStruct> name;
};
int UnitRow::alive = 0;

// The second row carries "idx" ahead of "id" on purpose: a search by attribute-name prefix meets
// "idx" first.
const char* kUnits =
    "<units>"
    "<u id=\"1\" name=\"tank_heavy\"/>"
    "<u idx=\"9\" id=\"2\" name=\"tank\"/>"
    "<u id=\"3\" name=\"mortar\"/>"
    "</units>";

class VectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        UnitRow::alive = 0;
        ASSERT_EQ(_doc.Parse(kUnits), tinyxml2::XML_SUCCESS);
        _units = _doc.FirstChildElement();
    }
    void TearDown() override { EXPECT_EQ(UnitRow::alive, 0); }

    tinyxml2::XMLDocument _doc;
    tinyxml2::XMLElement* _units = nullptr;
};

TEST_F(VectorTest, LoadChildsBuildsRowsInDocumentOrder) {
    RkVectorDataTemplate<UnitRow> rows;
    RkEventHandlerBase elementSource;
    RkEventRecorder<tinyxml2::XMLElement*> reader;
    elementSource.addEvent(&reader, &RkEventRecorder<tinyxml2::XMLElement*>::onEvent);
    // The source must be set before loading, because loadChilds announces the parent element
    // through it.
    rows.setElementEventSource(&elementSource);

    rows.loadChilds(_units);
    EXPECT_EQ(reader.seen, std::vector<tinyxml2::XMLElement*>{_units});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at(0)->id.get(), 1);
    EXPECT_EQ(rows.at(2)->name.getString(), "mortar");
    EXPECT_EQ(rows.at(3), nullptr);

    rows.loadChilds(_units);  // again: the earlier rows go
    // Three and not six: a second load deletes the old rows before building new ones.
    EXPECT_EQ(UnitRow::alive, 3);
    rows.loadChilds(nullptr);
    EXPECT_TRUE(rows.empty());
}

struct LookupCase {
    const char* attr;
    const char* text;
    int expectedId;  // 0: no row
};

TEST_F(VectorTest, LookupsByPrefixAndExactly) {
    RkVectorDataTemplate<UnitRow> rows;
    rows.loadChilds(_units);

    // In each row the first attribute whose name starts with the given text decides, and its value
    // needs only to start with the given value. So "id" with "2" finds nothing: in the second row
    // "idx" is met first and holds 9, and the real "id" is not tried. An attribute missing from
    // the rows matches nothing, even with empty text.
    const LookupCase byText[] = {
        {"name", "tank", 1},  // a value prefix matches the first row
        {"name", "tank_heavy", 1},
        {"name", "mortar", 3},
        {"name", "", 1},  // empty text matches the first row
        {"name", "jeep", 0},
        {"na", "mor", 3},  // an attribute-name prefix too
        {"id", "9", 2},    // "idx" comes first in the second row
        {"id", "2", 0},
        {"colour", "", 0},
    };
    for (const auto& c : byText) {
        UnitRow* row = rows.getByAttNameAndValue(c.attr, c.text);
        // 0 can stand for "no row" because the ids in the data start at 1.
        EXPECT_EQ(row ? row->id.get() : 0, c.expectedId) << c.attr << "=" << c.text;
    }

    struct NumberCase {
        const char* attr;
        int number;
        int expectedId;
    };
    const NumberCase byNumber[] = {
        {"id", 1, 1}, {"id", 9, 2}, {"idx", 9, 2}, {"id", 2, 0}, {"id", 3, 3}};
    for (const auto& c : byNumber) {
        UnitRow* row = rows.getByAttNameAndValue(c.attr, c.number);
        EXPECT_EQ(row ? row->id.get() : 0, c.expectedId) << c.attr << "=" << c.number;
    }

    EXPECT_EQ(rows.getByName("tank")->id.get(), 2);  // exact: not tank_heavy
    EXPECT_EQ(rows.getByName("tan"), nullptr);
    EXPECT_EQ(rows.getById(3)->name.getString(), "mortar");
    EXPECT_EQ(rows.getById(4), nullptr);
}

struct RowEvents : engine::Ref {
    std::vector<std::string> names;
    void onRow(engine::Ref* e) {
        UnitRow* row = dynamic_cast<RkAutoDataEvent<UnitRow*>*>(e)->getValue();
        // The removed event has to be raised before the row is deleted, or reading the name here
        // would touch freed memory.
        names.push_back(row->name.getString());  // still alive here
    }
};

TEST_F(VectorTest, AddAppendsTheElementAndRemoveDeletesOnlyTheRow) {
    RkVectorDataTemplate<UnitRow> rows;
    rows.loadChilds(_units);
    RowEvents added, removed;
    rows.getAddedEvent().addEvent(&added, &RowEvents::onRow);
    rows.getRemovedEvent().addEvent(&removed, &RowEvents::onRow);

    auto* jeep = new UnitRow();
    jeep->parseByXML(nullptr, &_doc, "u");
    jeep->init();
    jeep->id.set(4);
    jeep->name.set("jeep");
    // parseByXML put the element under the document; add moves it last
    // under the list's element.
    rows.add(jeep);
    EXPECT_EQ(added.names, (std::vector<std::string>{"jeep"}));
    EXPECT_EQ(_units->LastChildElement(), jeep->getXmlRoot());
    EXPECT_EQ(rows.size(), 4u);

    UnitRow* mortar = rows.getById(3);
    // The element pointer is taken before the removal, since the row that supplies it is deleted
    // by the call.
    tinyxml2::XMLElement* mortarElement = mortar->getXmlRoot();
    rows.remove(mortar);
    EXPECT_EQ(removed.names, (std::vector<std::string>{"mortar"}));
    EXPECT_EQ(UnitRow::alive, 3);
    EXPECT_EQ(rows.getById(3), nullptr);
    // The rows behind a removed one move up, so the added row goes from index 3 to 2.
    EXPECT_EQ(rows.at(2), jeep);
    EXPECT_EQ(mortarElement->Parent(), _units);  // saved with the document still

    rows.remove(mortar);  // no longer listed: nothing
    EXPECT_EQ(removed.names.size(), 1u);
    rows.clear();
    EXPECT_EQ(UnitRow::alive, 0);
    // Three parsed elements and the added one remain, so clearing the list leaves the XML as
    // complete as a single removal does.
    EXPECT_EQ(countChildren(_units), 4);
}

}  // namespace
