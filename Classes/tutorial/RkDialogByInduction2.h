#pragma once

#include "Classes/framework/RkUILayout.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

class RkInductionItem;
namespace engine {
class ClippingGroup;
class Layer;
class Sprite;
namespace ui {
class ImageView;
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

// The tutorial pointer: darkens the whole window except a window in the
// shape of the step's target widget, shows a bobbing hand and a speech
// bubble, and lets only the target be pressed. Pressing it completes the
// step (the player record, then 150003 {"lock_id"}) and the overlay goes.
// A step that can no longer be done while the overlay waits is completed
// the same way and the next tutorial check runs a frame later.
//
// One overlay is current at a time (getCurrInduction2). The touch gate is
// process-wide: an overlay that takes a touch closes it and holds it until
// that touch ends or is cancelled, so a second touch never reaches the
// target meanwhile; an overlay going away opens the gate only when it is
// the one holding it.
class RkDialogByInduction2 : public RkUILayout {
public:
    // The hand points down at the target from above (0) or up from below (1).
    enum InductionHandDiretion { kHandFromAbove = 0, kHandFromBelow = 1 };

    static constexpr int kZOrder = 300000;

    // The overlay for step on target, on the next scene. The step already
    // shown gives the overlay shown; another step first completes the one
    // shown. A target that is not a widget could never be pressed: the step
    // is not started (logged) and null is returned, as it is without a
    // scene.
    static RkDialogByInduction2* getDialogByInduction(RkInductionItem* step, engine::Node* target);
    // Closes the current overlay; complete also marks its step done,
    // without a message to the server.
    static void closeDialogByInduction(bool complete);
    static RkDialogByInduction2* getCurrInduction2();
    // No overlay holds a touch.
    static bool isTouchGateOpen();
    // Plugs the overlay into the queries and the closer of the screens that
    // must know about it (the battle's markers and pause gates, the prompt
    // dialog).
    static void registerWithTutorial();

    static RkDialogByInduction2* create();
    RkDialogByInduction2();
    ~RkDialogByInduction2() override;

    virtual engine::Node* getNode() const { return _target.get(); }
    virtual void setNode(engine::Node* node);
    virtual engine::Layer* getLayer() const { return _touchLayer; }
    virtual void setLayer(engine::Layer* layer) { _touchLayer = layer; }
    virtual RkInductionItem* getInductionItem() const { return _step; }
    virtual void setInductionItem(RkInductionItem* step) { _step = step; }
    virtual bool getNodePropagateTouchEvents() const { return _savedPropagation; }
    virtual void setNodePropagateTouchEvents(bool flag) { _savedPropagation = flag; }
    virtual bool onTouchbeganEvent(const engine::Touch& touch);
    virtual void onTouchmovedEvent(const engine::Touch& touch);
    virtual void onTouchendedEvent(const engine::Touch& touch);
    virtual void onTouchcancelledEvent(const engine::Touch& touch);
    virtual void netCompletedInduction(int id);

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    // Removes the overlay in the next frame; a second call replaces the
    // pending removal.
    void closeSelf();
    // Restores the target's propagation, marks the step done, reports it
    // with 150003 and closes. An overlay already closing has finished its
    // step and does nothing.
    void completedInduction();
    void checkCanDoCuurInduction(float seconds);
    void setHandDiretion(int direction);
    void handAction();

    bool isClosing() const { return _closing; }
    // The zoom-in has ended and the pulse runs.
    bool isZoomedIn() const { return _zoomedIn; }
    // The target's rectangle in window coordinates (the cut-out window).
    const engine::Rect& getTargetRect() const { return _targetRect; }
    int getHandDiretion() const { return _handDirection; }
    float getHandOffset() const { return _handOffset; }
    engine::Sprite* getHand() const { return _hand; }
    engine::ui::Layout* getBubble() const { return _bubble; }
    engine::ui::ImageView* getBubbleBackground() const { return _bubbleBg; }
    engine::ui::Text* getBubbleText() const { return _bubbleText; }
    engine::ui::ImageView* getImage() const { return _image; }
    engine::ui::ImageView* getMarkImage() const { return _markImage; }
    engine::ClippingGroup* getClipping() const { return _clipping; }

private:
    void buildBubble();
    void resetInductionUI();
    void placeStencil();
    void zoomIn();
    engine::ui::Widget* targetWidget() const;
    bool holdsTouchGate() const;

    // Retained: the target's screen may go away while the overlay waits.
    engine::RefPtr<engine::Node> _target;
    engine::Layer* _touchLayer = nullptr;
    RkInductionItem* _step = nullptr;
    bool _savedPropagation = false;
    engine::Sprite* _hand = nullptr;
    float _handOffset = 40.f;
    int _handDirection = kHandFromAbove;
    engine::ui::Layout* _bubble = nullptr;
    engine::ui::ImageView* _bubbleBg = nullptr;
    engine::ui::Text* _bubbleText = nullptr;
    engine::ui::ImageView* _image = nullptr;
    engine::ui::ImageView* _markImage = nullptr;
    engine::ClippingGroup* _clipping = nullptr;
    engine::Rect _targetRect;
    bool _closing = false;
    bool _zoomedIn = false;
};
