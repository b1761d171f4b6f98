#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"

class PaymentStandIn;
class RkPlayDriver;
class RkPlayTrace;

// A short script of what a player does, one action per line; blank lines
// and lines starting with "#" are skipped. A path names a visible node,
// names joined by "/" ("header_3/imgHeader"). A step ends with an error when
// its waits for replies together pass the wall-clock limit, or a wait for
// something to happen passes the game-time limit.
//
//   tap PATH             tap the node's centre (waits until it can be tapped)
//   tap PATH X,Y         tap the point X,Y of the node's own space; on a
//                        scroll view (the battle map) X,Y is a map point
//   type PATH TEXT       put TEXT (the rest of the line) into a text field
//   wait SECONDS         let game time pass
//   wait-for PATH        until the node is visible
//   wait-scene CLASS     until CLASS is the running scene and no fade is left
//   wait-reply TYPE      until one more good reply of that message type came
//   wait-quit            until the game has ended
//   back, menu           press the key
//   expect PATH TEXT     until the node shows exactly TEXT
//   expect-notice TEXT   until a notice with exactly TEXT has been shown
//   report               print the player's numbers and buildings
//   follow-page          load the last web page the game opened, as the
//                        player's browser would (only from the game's own
//                        web server), and print its status and title
//   pay-answer ANSWER    until the game asks for a payment, then answer it as
//                        the app's payment would: success, failure or
//                        unconfirmed (needs the in-process stand-in server)
//   tap-pointer          until a tutorial pointer has zoomed in, then tap the
//                        middle of its window, which it passes on to the
//                        widget it points at
//   no-tutorial          before every other action: new players of the
//                        in-process server start with the tutorial off, as
//                        with --no-tutorial (for sessions about other
//                        features)
//
// TEXT may be put in double quotes to keep blanks at its ends, and a PATH
// to keep the blanks inside it ("widgetSoldier_Group 1").
class RkPlayScript {
public:
    struct Step {
        int line = 0;
        std::string command;
        // The first word after the command (path, seconds, type, class).
        std::string word;
        // The rest of the line after the word (the text of type and expect),
        // or after the command for expect-notice.
        std::string text;
        // The word as read when parsed: the seconds of wait, the message type
        // of wait-reply.
        double seconds = 0.0;
        int replyType = 0;
        // The point of "tap PATH X,Y".
        bool hasPoint = false;
        engine::Vec2 point;
    };

    // False with "origin:line: ..." for a line it cannot read.
    static bool parse(const std::string& source, const std::string& origin, RkPlayScript& out,
                      std::string& error);
    // The built-in first session of a new player with that account,
    // following the tutorial of the sample data (or, without it, going into
    // the first battle with every squad).
    static std::string firstSession(const std::string& userName, const std::string& password,
                                    bool tutorial);

    // The script asks for the tutorial to be off ("no-tutorial").
    bool keepsTutorialOff() const { return _noTutorial; }

    // Runs the steps in order; false with what broke, naming the line.
    // payments is null when no stand-in server runs in-process.
    bool run(RkPlayDriver& driver, RkPlayTrace& trace, PaymentStandIn* payments,
             std::string& error) const;

private:
    struct Progress;
    bool runStep(const Step& step, RkPlayDriver& driver, RkPlayTrace& trace, Progress& progress,
                 std::string& error) const;
    static bool answerPayment(const Step& step, RkPlayDriver& driver, RkPlayTrace& trace,
                              PaymentStandIn* payments, std::string& error);
    bool expect(const Step& step, RkPlayDriver& driver, RkPlayTrace& trace,
                std::string& error) const;
    bool followPage(RkPlayDriver& driver, RkPlayTrace& trace, std::string& error) const;

    std::string _origin;
    std::vector<Step> _steps;
    bool _noTutorial = false;
};
