#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/tutorial/RkInductionData.h"
#include "Classes/tutorial/RkInductionItem.h"

// What the story dialog's tests share: a tutorial file of their own scenes,
// the player's settings and records (the record reader serves the pointer's
// tests too).
namespace RkStoryFixtures {

// Scenes of a test's own tutorial file. The first is possible at once; each
// later one when the scene named in `after` is done.
struct Scene {
    int id;
    int type;
    int canRepeat;
    int after;
    const char* content;
};

inline std::string sceneXml(const Scene& scene) {
    std::string unlock = scene.after == 0 ? "<unlock type=\"2\"/>"
                                          : "<unlock type=\"1\" unlock_type=\"5\" value=\"" +
                                                std::to_string(scene.after) + "\"/>";
    return "    <scenario id=\"" + std::to_string(scene.id) + "\" can_repeat=\"" +
           std::to_string(scene.canRepeat) + "\" content=\"" + scene.content +
           "\" sub_content=\"Over to you, %s\" is_show_bg=\"1\" head_1=\"image/head/h1.png\"" +
           " head_3=\"image/head/h3.png\" head_3_pos=\"700,240\">\n      " + unlock +
           "\n      <do type=\"" + std::to_string(scene.type) + "\" msg_type=\"0\" content=\"" +
           scene.content + "\"/>\n    </scenario>\n";
}

inline std::string inductionXml(const std::vector<Scene>& scenes) {
    std::string text = "<induction version=\"1\">\n  <inductions/>\n  <scenarios>\n";
    for (const Scene& scene : scenes) text += sceneXml(scene);
    return text + "  </scenarios>\n</induction>\n";
}

inline void setSetting(const std::string& name, const std::string& value) {
    if (RkUserConfigItem* row = RkUserData::getRkUserData()->config.getByName(name)) {
        row->value.set(RkStringStruct(value));
        return;
    }
    ADD_FAILURE() << "the player has no setting " << name;
}

// A scene to leave for.
class EmptyScene : public RkGameSceneBase {
public:
    static EmptyScene* create() { return engine::createWithInit<EmptyScene>(); }
};

inline int recordState(int id) {
    RkUserStateBase* record = RkInductionData::getRkInductionData()->getInductionRecord(id);
    return record ? record->state.get() : -1;
}

}  // namespace RkStoryFixtures
