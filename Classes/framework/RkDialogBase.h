#pragma once

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
class Timeline;
}

// The base of the game's modal dialogs. One dialog is current at a time; it
// stands on the next scene at z 1000, centred, plays "open" with input
// locked and "close" before it leaves.
//
// Use: create the dialog, fill its texts, loadJsonWithUI() (starts "open"
// and locks input), subscribe to its events, then showDialog(dialog,
// opener). Handlers finish with the static close(), which closes whichever
// dialog is current. The opener leaves the tutorial registry while its
// dialog is open and comes back when it closes.
//
// Every dialog layout carries the clips "open" and "close". A dialog whose
// "open" is missing, or that is closed before "open" has ended, releases
// the lock it took, so input never stays blocked; one whose "close" is
// missing leaves at once.
class RkDialogBase : public RkUILayout {
public:
    RkDialogBase();
    ~RkDialogBase() override;

    virtual RkUILayout* getOpenFromUI() const;
    virtual void setOpenFromUI(RkUILayout* layout);
    virtual void onPlayCloseEnd();
    virtual void onPlayOpenEnd();
    virtual void onClose();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    // A dialog removed before its open ended releases the open's lock.
    void cleanup() override;

    static void showDialog(RkDialogBase* dialog, RkUILayout* opener);
    static void close();
    static RkDialogBase* getCurrDialog();

    // Raise RkAutoDataEvent<RkDialogBase*> with the dialog.
    RkEventHandlerBase& getClosedEventSource() { return _closedEvents; }
    RkEventHandlerBase& getOpenedEventSource() { return _openedEvents; }
    engine::Timeline* getTimeline() const { return _timeline; }

private:
    void releaseOpenLock();

    RkEventHandlerBase _closedEvents;
    RkEventHandlerBase _openedEvents;
    // Retained: a screen can die while its dialog is still open (a scene
    // change), and close() must not reach a freed opener.
    engine::RefPtr<RkUILayout> _opener;
    engine::Timeline* _timeline = nullptr;
    bool _openLockHeld = false;
};
