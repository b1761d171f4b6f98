/*
 * Builds the tutorial overlay and runs it from opening to removal. getDialogByInduction stores the
 * target and the step, and loading then builds the parts, cuts the target out of the shade and
 * starts the zoom. Touches arrive at the overlay's own layer and are passed to the target by hand,
 * under a gate shared by all overlays. A press, or a step that can no longer be done, leads
 * through completedInduction to closeSelf, which removes the overlay later. Until then the object
 * still exists, so _closing keeps its step from being finished twice.
 */
#include "Classes/tutorial/RkDialogByInduction2.h"

#include "Classes/framework/RkDialogByClose.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/tutorial/RkInductionData.h"
#include "Classes/tutorial/RkInductionDo.h"
#include "Classes/tutorial/RkInductionItem.h"
#include "Classes/tutorial/RkTutorialOverlays.h"
#include "engine/Actions.h"
#include "engine/ClippingGroup.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace {
// Not retained. It keeps pointing at a closing overlay until the destructor clears it or a newer
// overlay takes its place.
RkDialogByInduction2* s_currInduction = nullptr;
// The overlay whose touch is in progress; none while the gate is open.
RkDialogByInduction2* s_touchGateHolder = nullptr;

const char* const kHandPicture = "image/component/wizard_fingel.png";
const char* const kBubblePicture = "image/background/say_bg.png";
const char* const kDefaultStencilPicture = "image/background/build_upgrade_consume.png";
const char* const kCloseSelfKey = "closeSelf";
// Both the start and the stop of the repeated check use this key, so they must stay the same.
const char* const kCheckKey = "checkCanDoCuurInduction";
const int kHandZ = 1000;
const int kTouchLayerZ = 1001;
// placeStencil finds the earlier shade by this tag.
const int kShadeTag = 1;
// One way only; a full bob there and back takes 1.6 seconds.
const float kHandBobSeconds = 0.8f;
// A target this close under the window's top edge leaves no room for the
// hand above it.
const float kRoomAboveTarget = 150.f;
const float kBubbleTextWidth = 290.f;
const float kBubbleTextHeight = 90.f;
const float kZoomStartScale = 20.f;
const float kZoomSeconds = 0.45f;
const float kPulseScale = 1.2f;
const float kPulseSeconds = 0.4f;
const float kDefaultTargetSide = 80.f;
}  // namespace

RkDialogByInduction2* RkDialogByInduction2::create() {
    return engine::createWithInit<RkDialogByInduction2>();
}

RkDialogByInduction2::RkDialogByInduction2() {
    setJsonName("LayerDialogByInduction.csb");
    setUIName("DialogByInduction");
}

RkDialogByInduction2::~RkDialogByInduction2() {
    // A newer overlay may already be current and hold a touch; only this
    // overlay's own record and gate are let go.
    if (s_currInduction == this) {
        s_currInduction = nullptr;
    }
    if (s_touchGateHolder == this) {
        s_touchGateHolder = nullptr;
    }
}

RkDialogByInduction2* RkDialogByInduction2::getCurrInduction2() {
    return s_currInduction;
}

bool RkDialogByInduction2::isTouchGateOpen() {
    return s_touchGateHolder == nullptr;
}

// Hands over callbacks so that those classes can reach the overlay without naming it. The closer
// given to RkDialogByClose completes the step as well.
void RkDialogByInduction2::registerWithTutorial() {
    RkTutorialOverlays::setInductionPointerQuery([] { return getCurrInduction2() != nullptr; });
    RkDialogByClose::setInductionPointerCloser([] { closeDialogByInduction(true); });
    RkInductionData::setPointerOpener(
        [](RkInductionItem* step, engine::Node* target) { getDialogByInduction(step, target); });
}

// Checks everything that can fail early before touching the overlay shown, so a bad target or a
// missing scene leaves that one as it was.
RkDialogByInduction2* RkDialogByInduction2::getDialogByInduction(RkInductionItem* step,
                                                                 engine::Node* target) {
    engine::log("create dialog induction!");
    if (!step) {
        return nullptr;
    }
    // A null target fails this cast too.
    if (!dynamic_cast<engine::ui::Widget*>(target)) {
        engine::log("tutorial step %d: its target is not a widget; not started", step->id.get());
        return nullptr;
    }
    RkDialogByInduction2* shown = s_currInduction;
    if (shown && shown->getInductionItem() == step) {
        return shown;
    }
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    if (!scene) {
        engine::log("tutorial step %d: no scene to show its pointer on", step->id.get());
        return nullptr;
    }
    // The old overlay lives on until its delayed removal. If it held the gate, the new overlay
    // would ignore touches for that time, so the gate is opened here.
    if (shown) {
        shown->completedInduction();
        s_touchGateHolder = nullptr;
    }
    RkDialogByInduction2* overlay = create();
    if (!overlay) {
        return nullptr;
    }
    s_currInduction = overlay;
    // Target and step must be set before loading: onAfterLoadJsonWithUI reads both, and
    // placeStencil uses the target without a null check.
    overlay->setNode(target);
    overlay->setInductionItem(step);
    overlay->loadJsonWithUI();
    scene->addChild(overlay, kZOrder);
    return overlay;
}

void RkDialogByInduction2::closeDialogByInduction(bool complete) {
    RkDialogByInduction2* shown = s_currInduction;
    if (!shown) {
        return;
    }
    // Works on the step directly instead of calling the overlay's completedInduction, which would
    // also report to the server.
    if (complete) {
        if (engine::ui::Widget* widget = shown->targetWidget()) {
            widget->setPropagateTouchEvents(shown->getNodePropagateTouchEvents());
        }
        if (RkInductionItem* step = shown->getInductionItem()) {
            step->completedInduction();
        }
    }
    shown->closeSelf();
}

void RkDialogByInduction2::setNode(engine::Node* node) {
    _target = engine::RefPtr<engine::Node>(node);
}

// Null when there is no target or it is not a widget; callers check the result before forwarding a
// touch.
engine::ui::Widget* RkDialogByInduction2::targetWidget() const {
    return dynamic_cast<engine::ui::Widget*>(_target.get());
}

bool RkDialogByInduction2::holdsTouchGate() const {
    return s_touchGateHolder == this;
}

// The shade and the mark picture go under root, while the hand, the picture and the bubble go
// under the overlay itself. All of them zoom in together, but only what is under root pulses
// afterwards.
void RkDialogByInduction2::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);

    _hand = engine::Sprite::create(kHandPicture);
    _hand->setRotation(-30.f);
    _hand->setAnchorPoint(engine::Vec2(0.f, 0.f));
    // Hidden until resetInductionUI has put it on the target.
    _hand->setVisible(false);
    addChild(_hand, kHandZ);
    handAction();

    _clipping = engine::ClippingGroup::create();
    _clipping->setInverted(true);
    _clipping->setAlphaThreshold(0.f);
    root->addChild(_clipping);
    _markImage = engine::ui::ImageView::create();
    root->addChild(_markImage);
    _image = engine::ui::ImageView::create();
    addChild(_image);

    buildBubble();
    resetInductionUI();

    // Swallowing: a touch the overlay takes reaches only the target, never
    // the screens under the dark area.
    _touchLayer = engine::Layer::create();
    addChild(_touchLayer, kTouchLayerZ);
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](const engine::Touch& touch) { return onTouchbeganEvent(touch); };
    listener->onMoved = [this](const engine::Touch& touch) { onTouchmovedEvent(touch); };
    listener->onEnded = [this](const engine::Touch& touch) { onTouchendedEvent(touch); };
    listener->onCancelled = [this](const engine::Touch& touch) { onTouchcancelledEvent(touch); };
    engine::EventDispatcher::getInstance().addTouchListener(listener, _touchLayer);

    // The forwarded touch must not also reach the target's parents (a
    // scrolling list would take it over).
    if (engine::ui::Widget* widget = targetWidget()) {
        // The old flag is saved before it is changed, so that completing the step can put it back.
        setNodePropagateTouchEvents(widget->isPropagateTouchEvents());
        widget->setPropagateTouchEvents(false);
    }

    schedule([this](float seconds) { checkCanDoCuurInduction(seconds); }, kCheckKey);
}

// Needs the background picture first, because its size becomes the size of the bubble.
void RkDialogByInduction2::buildBubble() {
    _bubbleBg = engine::ui::ImageView::create(kBubblePicture);
    const engine::Size bubbleSize = _bubbleBg->contentSize();
    _bubble = engine::ui::Layout::create(bubbleSize);
    _bubble->setAnchorPoint(engine::Vec2(0.f, 0.f));
    _bubble->setTouchEnabled(false);
    _bubbleBg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _bubbleBg->setPosition(bubbleSize.width / 2, bubbleSize.height / 2);
    _bubble->addChild(_bubbleBg);
    _bubbleText = engine::ui::Text::create();
    _bubbleText->setFontSize(20.f);
    _bubbleText->setAutoSize(false);
    _bubbleText->setContentSize(engine::Size(kBubbleTextWidth, kBubbleTextHeight));
    // Anchored at its top left corner, so the text box hangs 10 points below the bubble's top
    // edge.
    _bubbleText->setAnchorPoint(engine::Vec2(0.f, 1.f));
    _bubbleText->setPosition(10.f, bubbleSize.height - 10.f);
    _bubble->addChild(_bubbleText);
    addChild(_bubble);
}

// Cuts the target's shape out of the shade and works out _targetRect, which the hand, the mark
// picture and the zoom use afterwards.
void RkDialogByInduction2::placeStencil() {
    engine::Node* target = _target.get();
    engine::Texture* texture = nullptr;
    if (auto* button = dynamic_cast<engine::ui::Button*>(target)) {
        texture = button->normalTexture();
    }
    // A target that is not a button, or a button without a normal picture, gets the default shape.
    if (!texture) {
        texture = engine::TextureCache::getInstance().addImage(kDefaultStencilPicture);
    }

    // Removed first, or a second call would lay one shade over another and darken the window
    // further.
    _clipping->removeChildByTag(kShadeTag);
    engine::ColorLayer* shade = engine::ColorLayer::create(engine::Color4B(64, 64, 64, 200));
    _clipping->addChild(shade, 1, kShadeTag);

    engine::Sprite* stencil = engine::Sprite::createWithTexture(texture);
    const engine::Size& targetSize = target->contentSize();
    const engine::Size wanted(targetSize.width * target->scaleX(),
                              targetSize.height * target->scaleY());
    if (texture && !texture->isEmpty()) {
        // Stretches the picture to the target's scaled size, each axis by itself. A 200 by 100
        // target at scale 0.5 wants 100 by 50, so a 50 by 50 picture is scaled by 2 and 1.
        stencil->setScale(wanted.width / texture->pixelSize().width,
                          wanted.height / texture->pixelSize().height);
    } else {
        // No picture to scale: the stencil takes the target's size itself.
        stencil->setContentSize(wanted);
    }

    // The rectangle takes the content size, then the widget's own size if either side is zero or
    // less, and at last a square of 80.
    engine::Size size = targetSize;
    if (auto* widget = targetWidget(); widget && (size.width <= 0.f || size.height <= 0.f)) {
        size = widget->widgetSize();
    }
    if (size.width <= 0.f || size.height <= 0.f) {
        size = engine::Size(kDefaultTargetSide, kDefaultTargetSide);
    }
    _targetRect = engine::Rect(target->convertToWorldSpace(engine::Vec2(0.f, 0.f)), size);
    stencil->setPosition(_targetRect.center());
    _clipping->setStencil(stencil);
}

// The order matters: placeStencil sets _targetRect, from which everything below is placed, and the
// hand's direction must be known before its bobbing starts.
void RkDialogByInduction2::resetInductionUI() {
    placeStencil();
    const engine::Vec2 centre = _targetRect.center();
    const engine::Size& window = engine::Director::getInstance().winSize();

    // The overlay covers the window from its origin, so window points are
    // the overlay's own points.
    setHandDiretion(_targetRect.maxY() + kRoomAboveTarget >= window.height ? kHandFromBelow
                                                                           : kHandFromAbove);
    // Placed before handAction, whose moves are relative and start from wherever the hand is.
    _hand->setPosition(centre);
    handAction();
    _hand->setVisible(true);

    // Without a step or its action the three strings are empty, which hides both pictures and the
    // bubble.
    RkInductionDo* action = _step ? _step->getDo() : nullptr;
    const std::string markPicture = action ? action->induction_img.getString() : std::string();
    const std::string picture = action ? action->img.getString() : std::string();
    const std::string content = action ? action->content.getString() : std::string();
    const bool mirrored = action && action->say_direction.get() != 0;

    _markImage->loadTexture(markPicture);
    _markImage->setPosition(centre);
    _markImage->setVisible(!markPicture.empty());
    _image->loadTexture(picture);
    if (action) {
        _image->setPosition(action->getImgPos());
    }
    _image->setVisible(!picture.empty());

    _bubbleText->setString(content);
    _bubbleBg->setFlippedX(mirrored);
    // A flipped background moves the text start from 10 to 60.
    _bubbleText->setPositionX(mirrored ? 60.f : 10.f);
    if (action) {
        _bubble->setPosition(action->getContentPos());
    }
    _bubble->setVisible(!content.empty());

    zoomIn();
    _clipping->setVisible(true);
}

// Shrinks the overlay from 20 times its size to normal around the target, so the cut-out seems to
// close in on it. The anchor is the target's centre as a share of the overlay's size, and the
// position is that same share of the window. With both 960 by 640 and a centre at (240, 160), the
// anchor is (0.25, 0.25) and the position (240, 160), so at scale 1 the overlay covers the window
// exactly.
void RkDialogByInduction2::zoomIn() {
    const engine::Vec2 centre = _targetRect.center();
    const engine::Size& window = engine::Director::getInstance().winSize();
    const engine::Size& size = contentSize();
    engine::Vec2 anchor(0.5f, 0.5f);
    if (size.width > 0.f && size.height > 0.f) {
        anchor = engine::Vec2(centre.x / size.width, centre.y / size.height);
    }
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(anchor);
    setPosition(anchor.x * window.width, anchor.y * window.height);
    engine::ui::Layout* root = getUIRoot();
    const engine::Size& rootSize = root->contentSize();
    // The same anchor on root makes the later pulse swell around the target too.
    root->setAnchorPoint(anchor);
    root->setPosition(anchor.x * rootSize.width, anchor.y * rootSize.height);

    _zoomedIn = false;
    stopAllActions();
    setScale(kZoomStartScale);
    runAction(engine::SequenceAction::create(
        {engine::EaseAction::exponentialOut(engine::ScaleAction::to(kZoomSeconds, 1.f)),
         engine::CallbackAction::create([this] {
             // The pulse starts only after the zoom has ended and repeats on root: up to 1.2 and
             // back to 1, 0.4 seconds each way.
             _zoomedIn = true;
             getUIRoot()->runAction(engine::ForeverAction::create(engine::SequenceAction::create(
                 {engine::ScaleAction::to(kPulseSeconds, kPulseScale),
                  engine::ScaleAction::to(kPulseSeconds, 1.f)})));
         })}));
}

// Sets the sign of the bob along with the rotation: 40 from above, -40 from below. abs makes
// repeated calls harmless, and an unknown direction changes nothing. A bob already running keeps
// its old offset until handAction is called again.
void RkDialogByInduction2::setHandDiretion(int direction) {
    if (direction == kHandFromAbove) {
        _hand->setRotation(-30.f);
        _handOffset = std::abs(_handOffset);
    } else if (direction == kHandFromBelow) {
        _hand->setRotation(146.f);
        _handOffset = -std::abs(_handOffset);
    } else {
        return;
    }
    _handDirection = direction;
}

void RkDialogByInduction2::handAction() {
    // Stopped first, because two endless bobs on one hand would add up.
    _hand->stopAllActions();
    _hand->runAction(engine::ForeverAction::create(engine::SequenceAction::create(
        {engine::MoveAction::by(kHandBobSeconds, engine::Vec2(0.f, _handOffset)),
         engine::MoveAction::by(kHandBobSeconds, engine::Vec2(0.f, -_handOffset))})));
}

bool RkDialogByInduction2::onTouchbeganEvent(const engine::Touch& touch) {
    // The touch is taken either way, so nothing under the dark area gets
    // it; while another touch holds the gate it goes nowhere.
    if (!isTouchGateOpen()) {
        return true;
    }
    s_touchGateHolder = this;
    // The widget is called directly. What it answers is not used; the gate stays closed until the
    // touch ends or is cancelled.
    if (engine::ui::Widget* widget = targetWidget()) {
        widget->onTouchBegan(touch);
    }
    return true;
}

// Forwards a move only while this overlay holds the gate, as do the end and cancel handlers.
void RkDialogByInduction2::onTouchmovedEvent(const engine::Touch& touch) {
    if (!holdsTouchGate()) {
        return;
    }
    if (engine::ui::Widget* widget = targetWidget()) {
        widget->onTouchMoved(touch);
    }
}

void RkDialogByInduction2::onTouchendedEvent(const engine::Touch& touch) {
    if (!holdsTouchGate()) {
        return;
    }
    engine::ui::Widget* widget = targetWidget();
    // A target still highlighted when the finger lifts counts as pressed. This is read before
    // onTouchEnded is forwarded, since that call may change the highlight.
    if (widget && widget->isHighlighted()) {
        completedInduction();
    }
    // Every end lets the next touch in, pressed or not, so a target that
    // refused the touch never leaves input stuck.
    s_touchGateHolder = nullptr;
    // Forwarded last, when the step is done and the gate open, so a click handler that opens the
    // next overlay finds both settled.
    if (widget) {
        widget->onTouchEnded(touch);
    }
}

// Opens the gate and passes the cancel on, but never completes the step.
void RkDialogByInduction2::onTouchcancelledEvent(const engine::Touch& touch) {
    if (!holdsTouchGate()) {
        return;
    }
    s_touchGateHolder = nullptr;
    if (engine::ui::Widget* widget = targetWidget()) {
        widget->onTouchCancelled(touch);
    }
}

// The removal is delayed because this can be called from the overlay's own touch handler, which
// still uses the object afterwards. _closing is set at once, so completedInduction and the
// repeated check do nothing in between.
void RkDialogByInduction2::closeSelf() {
    _closing = true;
    scheduleOnce([this](float) { removeThis(); }, 0.0001f, kCloseSelfKey);
}

void RkDialogByInduction2::completedInduction() {
    if (_closing) {
        return;
    }
    // The step is marked done and reported only while the target is a widget; the overlay closes
    // in either case.
    if (engine::ui::Widget* widget = targetWidget()) {
        widget->setPropagateTouchEvents(getNodePropagateTouchEvents());
        if (_step) {
            _step->completedInduction();
            netCompletedInduction(_step->id.get());
        }
    }
    closeSelf();
}

void RkDialogByInduction2::netCompletedInduction(int id) {
    // No waiting indicator: the player goes on at once and the reply is
    // not read.
    RkInductionData::reportCompleted(id);
}

// Runs repeatedly while the overlay waits. When the step can no longer be done, it completes it
// and then asks the scene to check the tutorial again, so the player is not left facing a pointer
// that has lost its purpose.
void RkDialogByInduction2::checkCanDoCuurInduction(float /*seconds*/) {
    if (_closing || !_step || _step->canDoInduction()) {
        return;
    }
    completedInduction();
    unschedule(kCheckKey);
    if (RkGameSceneBase* scene = RkGameSceneBase::getNextScene()) {
        scene->checkIndcutions(false);
    }
}
