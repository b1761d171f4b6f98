/*
 * Supplies the layouts, small view and dialog classes and plain running scene that framework tests
 * use to try one screen without booting the application. A test writes the layouts, starts the
 * scene, creates a screen by layout name and then loads it itself, since the create functions just
 * set names and types.
 */
#pragma once

#include <string>

#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkViewBase.h"
#include "engine/Director.h"
#include "tests/support/RkGameHarness.h"

// Fixture layouts and small screens shared by the framework's tests.
namespace rktest {

// A view with every clip of page 1 but "view_1_2", page 2 with only its
// page-in clip, buttons and a nested node.
inline const char* viewLayout() {
    // At 60 frames per second the first clip lasts 12 / 60 = 0.2 seconds. Two nodes named "same"
    // sit at different depths and a third differs in case, so a lookup by name can be tested for
    // order and case, while "btnB" tests the search inside a nested node.
    return R"(<layout fps="60">
  <node kind="panel" name="TestView" size="600,400">
    <node kind="button" name="btnA" pos="100,100" size="80,40"/>
    <node kind="node" name="group">
      <node kind="button" name="btnB" pos="300,100" size="80,40"/>
      <node kind="text" name="same" text="first"/>
    </node>
    <node kind="text" name="same" text="second"/>
    <node kind="text" name="Same" text="case"/>
  </node>
  <timeline duration="60">
    <clip name="view_1_0" start="0" end="12"/>
    <clip name="view_1_1" start="13" end="24"/>
    <clip name="view_1_3" start="25" end="36"/>
    <clip name="view_2_2" start="37" end="48"/>
  </timeline>
</layout>)";
}

inline const char* dialogLayout() {
    // The clips take 0.2 seconds or less each, which is why tests wait half a second. The 300 by
    // 200 size is built into the position checks.
    return R"(<layout fps="60">
  <node kind="panel" name="TestDialog" size="300,200">
    <node kind="button" name="btnOK" pos="150,50" anchor="0.5,0.5" size="100,40"/>
  </node>
  <timeline duration="30">
    <clip name="open" start="0" end="12"/>
    <clip name="close" start="13" end="24"/>
  </timeline>
</layout>)";
}

inline const char* bareLayout() {
    // There is no timeline at all, which gives the case of a dialog that opens and closes without
    // animation.
    return R"(<layout fps="60"><node kind="panel" name="Bare" size="200,100"/></layout>)";
}

class TestView : public RkViewBase {
public:
    static TestView* create(const std::string& json, int type) {
        TestView* view = engine::createWithInit<TestView>();
        view->setJsonName(json);
        view->setUIName("TestView");
        // The number is cast to the enum without a range check, so the caller must pass a value
        // the enum knows.
        view->viewType.value = static_cast<RkViewBaseType>(type);
        return view;
    }
};

class TestDialog : public RkDialogBase {
public:
    static TestDialog* create(const std::string& json, const std::string& uiName) {
        TestDialog* dialog = engine::createWithInit<TestDialog>();
        dialog->setJsonName(json);
        dialog->setUIName(uiName);
        return dialog;
    }
};

// A running game scene without the application, for tests of one screen.
inline RkGameSceneBase* runPlainScene() {
    RkGameSceneBase* scene = engine::createWithInit<RkGameSceneBase>();
    // The scene is handed to the director to run, and the pointer returned is for access, not for
    // the caller to delete.
    engine::Director::getInstance().runWithScene(scene);
    return scene;
}

inline void writeFixtureLayouts(RkGameHarness& game) {
    // Tests name these files with the ending .csb, while the assets are written as .xml under
    // layouts. The base names must match, and the files must exist before a screen is loaded.
    game.writeAsset("layouts/LayerTestView.xml", viewLayout());
    game.writeAsset("layouts/LayerTestDialog.xml", dialogLayout());
    game.writeAsset("layouts/LayerTestBare.xml", bareLayout());
}

}  // namespace rktest
