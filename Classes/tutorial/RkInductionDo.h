#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkDataObjectBase.h"
#include "engine/Geometry.h"

namespace engine {
class Node;
}
class RkInductionItem;
class RkScenarioItem;

// The action of a tutorial step or a story scene ("do"). Steps: type 1
// points at the target with the pointer overlay, type 4 moves a node
// (moveNode). Scenes: type 1 plays the story dialog, types 2 and 3 show
// "content" as a notice of kind "msg_type".
class RkInductionDo : public RkDataObjectBase {
public:
    enum StepType { kPointer = 1, kMoveNode = 4 };
    enum SceneType { kStoryDialog = 1, kNotice = 2, kOtherNotice = 3 };

    bool init() override;

    // The step or scene this action belongs to (it owns the action).
    RkInductionItem* getInductionItem() const { return _item; }
    void setInductionItem(RkInductionItem* item) { _item = item; }

    // Whether the action's type is one a step or a scene can carry out.
    bool isStepAction() const;
    bool isSceneAction() const;

    void doInduction(engine::Node* target);
    void doScenario(RkScenarioItem* scene);
    // "content" is "<path>-<x>,<y>": a scroll view at path jumps to the
    // percentages (x, y), any other node is placed at (x, y). False (and
    // logged) when "content" is malformed or the path does not resolve.
    bool moveNode();

    engine::Vec2 getContentPos() const;
    engine::Vec2 getImgPos() const;

    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<int> msg_type;
    RkDataPropertyTemplate<RkStringStruct> content;
    RkDataPropertyTemplate<RkStringStruct> content_pos;
    RkDataPropertyTemplate<RkStringStruct> img;
    RkDataPropertyTemplate<RkStringStruct> img_pos;
    RkDataPropertyTemplate<RkStringStruct> induction_img;
    RkDataPropertyTemplate<int> say_direction;

private:
    RkInductionItem* _item = nullptr;
};
