/*
 * Checks properties bound to attributes of a small XML document: what they read, what they write
 * back and which events they raise. The document itself is the shared state, so tests also read or
 * change it directly to show that a property keeps no copy. The last test covers the object form,
 * where a property builds a row from an element and owns it.
 */
#include "Classes/Utility/RkDataPropertyTemplate.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkDataObjectBase.h"
#include "tests/Utility/RkEventRecorder.h"

namespace {

class PropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(_doc.Parse("<user oil=\"12ab\" rate=\"1.5\" nick=\"Ann\" on=\"true\"><pvp "
                             "level=\"3\"/></user>"),
                  tinyxml2::XML_SUCCESS);
        // Points into _doc, which owns the element, so it is valid only as long as the document
        // is.
        _user = _doc.FirstChildElement();
    }

    tinyxml2::XMLDocument _doc;
    tinyxml2::XMLElement* _user = nullptr;
};

TEST_F(PropertyTest, IntReadsTheAttributeOnEveryGet) {
    RkDataPropertyTemplate<int> oil;
    EXPECT_EQ(oil.get(), 0);  // unbound
    oil.bind(_user, "oil");
    // The number ends at the first character that is no digit, so "12ab" reads as 12, while
    // getString returns the text untouched.
    EXPECT_EQ(oil.get(), 12);
    EXPECT_EQ(oil.getString(), "12ab");
    // Written past the property, so a value cached by the first get would show up here.
    _user->SetAttribute("oil", "-40");
    EXPECT_EQ(oil.get(), -40);
}

TEST_F(PropertyTest, SetWritesTheDocumentAndRaisesOnce) {
    RkDataPropertyTemplate<int> ammo;
    ammo.bind(_user, "ammo");
    EXPECT_EQ(ammo.get(), 0);
    // Reading a missing attribute gives 0 and must not create it.
    EXPECT_EQ(_user->Attribute("ammo"), nullptr);
    RkEventRecorder<int> recorder;
    ammo.addEvent(&recorder, &RkEventRecorder<int>::onEvent);
    ammo.set(250);
    EXPECT_STREQ(_user->Attribute("ammo"), "250");
    EXPECT_EQ(ammo.get(), 250);
    EXPECT_EQ(recorder.seen, (std::vector<int>{250}));
}

TEST_F(PropertyTest, OtherValueKinds) {
    RkDataPropertyTemplate<float> rate;
    rate.bind(_user, "rate");
    EXPECT_FLOAT_EQ(rate.get(), 1.5f);
    RkEventRecorder<float> rates;
    rate.addEvent(&rates, &RkEventRecorder<float>::onEvent);
    rate.set(2.25f);
    // Compared as a number, so the test does not fix how many digits a float is written with.
    EXPECT_FLOAT_EQ(RkXmlValue::parseDouble(_user->Attribute("rate")), 2.25);
    EXPECT_EQ(rates.seen, (std::vector<float>{2.25f}));

    RkDataPropertyTemplate<RkStringStruct> nick;
    nick.bind(_user, "nick");
    EXPECT_EQ(nick.get().text, "Ann");
    RkEventRecorder<RkStringStruct> nicks;
    nick.addEvent(&nicks, &RkEventRecorder<RkStringStruct>::onEvent);
    nick.set("Bob");
    EXPECT_STREQ(_user->Attribute("nick"), "Bob");
    // Stops the test here when the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(nicks.seen.size(), 1u);
    EXPECT_EQ(nicks.seen[0].text, "Bob");

    RkDataPropertyTemplate<RkStringStruct> missing;
    missing.bind(_user, "nothing");
    EXPECT_EQ(missing.get().text, "");

    RkDataPropertyTemplate<bool> on;
    on.bind(_user, "on");
    EXPECT_TRUE(on.get());
    on.set(false);
    EXPECT_FALSE(on.get());
}

// With no element to write to, the 5 is dropped: get still gives 0 and the listener hears nothing.
TEST_F(PropertyTest, UnboundPropertyWritesNothingAndRaisesNothing) {
    RkDataPropertyTemplate<int> loose;
    RkEventRecorder<int> recorder;
    loose.addEvent(&recorder, &RkEventRecorder<int>::onEvent);
    loose.set(5);
    EXPECT_EQ(loose.get(), 0);
    EXPECT_TRUE(recorder.seen.empty());
    static_assert(!std::is_copy_constructible<RkDataPropertyTemplate<int>>::value,
                  "a copied property would share its subscriptions");
}

// A row that counts its init calls and living instances, which lets the test see when a property
// builds and destroys it. level is bound in init, where getXmlRoot() supplies the element.
class LevelRow : public RkDataObjectBase {
public:
    static int inits;
    static int alive;
    LevelRow() { ++alive; }
    ~LevelRow() override { --alive; }
    bool init() override {
        ++inits;
        level.bind(getXmlRoot(), "level");
        return true;
    }
    RkDataPropertyTemplate<int> level;
};
int LevelRow::inits = 0;
int LevelRow::alive = 0;

TEST_F(PropertyTest, ObjectPropertyBuildsItsRowOnceAndOwnsIt) {
    // The counter is static and would carry over from an earlier run in the same process.
    LevelRow::inits = 0;
    {
        RkDataPropertyTemplate<LevelRow> pvp;
        EXPECT_EQ(pvp.getObject(), nullptr);
        pvp.bind(_user->FirstChildElement("pvp"));
        LevelRow* row = pvp.getObject();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->level.get(), 3);
        // A second call returns the same row, and the count of inits confirms that none was built
        // in between.
        EXPECT_EQ(pvp.getObject(), row);
        EXPECT_EQ(LevelRow::inits, 1);

        // Bound anew (a reloaded document): the next row reads the new element.
        pvp.bind(_user);
        // Binding destroys the old row at once, so row dangles from here on and must not be used.
        EXPECT_EQ(LevelRow::alive, 0);
        // The user element has no "level", so 0 shows that the new row no longer reads the pvp
        // element's 3.
        EXPECT_EQ(pvp.getObject()->level.get(), 0);
    }
    EXPECT_EQ(LevelRow::alive, 0);
}

}  // namespace
