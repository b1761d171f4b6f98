/*
 * Turns script text into a checked list of steps and plays them through a driver. parse() looks up
 * each line's command in one table to learn how its arguments are split, and refuses a bad line
 * before anything is played. run() then takes the steps in order and stops at the first that
 * fails, while runStep() writes the trace and leaves the waiting and the input to the driver. What
 * has to carry over from one step to the next lives in Progress, so the parsed script itself does
 * not change.
 */
#include "app/RkPlayScript.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "Classes/framework/RkBattleHttpData.h"
#include "app/RkPlayDriver.h"
#include "app/RkPlayPages.h"
#include "app/RkPlayTrace.h"
#include "app/RkPointText.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/WebView.h"
#include "engine/ui/TextField.h"
#include "server/PaymentStandIn.h"

namespace {

// How the rest of a line is read: nothing allowed, exactly one word, a word followed by free text
// that may be empty, or the whole rest as text.
enum class Args { None, Word, WordAndText, Text };

// A new command needs an entry here and a branch in runStep(), which takes whatever it does not
// recognise for "report".
const std::map<std::string, Args>& commands() {
    static const std::map<std::string, Args> table = {
        {"tap", Args::Word},           {"type", Args::WordAndText},   {"wait", Args::Word},
        {"wait-for", Args::Word},      {"wait-scene", Args::Word},    {"wait-reply", Args::Word},
        {"wait-quit", Args::None},     {"back", Args::None},          {"menu", Args::None},
        {"expect", Args::WordAndText}, {"expect-notice", Args::Text}, {"report", Args::None},
        {"follow-page", Args::None},   {"pay-answer", Args::Word},    {"no-tutorial", Args::None},
        {"tap-pointer", Args::None},
    };
    return table;
}

// Carriage returns are stripped as well, so a script with Windows line ends reads the same. A text
// of blanks only becomes empty.
std::string trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// Only the outer pair goes; quotes inside stay and there are no escapes. Quoting is what lets an
// expected text begin or end with blanks, since trim() has already taken the bare ones. A single
// quote mark is left as it is.
std::string unquote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

// Splits "word rest" at the first blank; a word in double quotes keeps its
// blanks ("widgetSoldier_Group 1").
void splitWord(const std::string& text, std::string& word, std::string& rest) {
    if (!text.empty() && text[0] == '"') {
        size_t close = text.find('"', 1);
        // With no closing quote the text is split at the first blank like any other, and the
        // opening quote stays in the word.
        if (close != std::string::npos) {
            word = text.substr(1, close - 1);
            rest = trim(text.substr(close + 1));
            return;
        }
    }
    size_t blank = text.find_first_of(" \t");
    // With no blank the position is npos, which makes the whole text the word.
    word = text.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : trim(text.substr(blank));
}

bool readNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: "1.5s" is refused because reading stops at the "s", and
    // an empty text because nothing was read.
    return end != text.c_str() && *end == '\0';
}

bool readInt(const std::string& text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    out = static_cast<int>(value);
    // The same whole-text rule in base ten, so "0x10" is refused at the "x".
    return end != text.c_str() && *end == '\0';
}

}  // namespace

// Made anew by each run(), and handed to the steps by reference so that they can move its counters
// on.
struct RkPlayScript::Progress {
    // Replies of each type already waited for, and notices already matched.
    std::map<int, int> repliesTaken;
    // An index into the trace's notices, one past the last match; the next search starts there.
    size_t noticesTaken = 0;
    // Borrowed from the caller of run(); when null, pay-answer fails with an error.
    PaymentStandIn* payments = nullptr;
};

bool RkPlayScript::parse(const std::string& source, const std::string& origin, RkPlayScript& out,
                         std::string& error) {
    // Whatever the script held before is dropped. After a failure it holds the steps read before
    // the bad line, so it is fit to run only when true comes back.
    out = RkPlayScript();
    out._origin = origin;
    std::istringstream in(source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank lines and comments are counted too, so the number in an error is the line's real
        // place in the source.
        ++number;
        const std::string text = trim(raw);
        // A "#" starts a comment only at the beginning of a line; further on it belongs to the
        // argument.
        if (text.empty() || text[0] == '#') continue;
        Step step;
        step.line = number;
        std::string rest;
        splitWord(text, step.command, rest);
        auto kind = commands().find(step.command);
        const std::string where = origin + ":" + std::to_string(number) + ": ";
        if (kind == commands().end()) {
            error = where + "unknown action \"" + step.command + "\"";
            return false;
        }
        switch (kind->second) {
            case Args::None:
                if (!rest.empty()) {
                    error = where + step.command + " takes nothing after it";
                    return false;
                }
                break;
            case Args::Word:
                splitWord(rest, step.word, step.text);
                // tap PATH X,Y: a point in the node's own space.
                if (step.command == "tap" && !step.word.empty() && !step.text.empty()) {
                    if (!RkPointText::read(step.text, step.point)) {
                        error = where + "tap takes a path and an optional X,Y, not \"" + step.text +
                                "\"";
                        return false;
                    }
                    // The point has its own field from here on, so the text is emptied and the
                    // one-word check below is passed by. A tap with no path at all does not come
                    // this way and is refused there.
                    step.hasPoint = true;
                    step.text.clear();
                    break;
                }
                // splitWord() leaves anything after the first word in the text, so a text that is
                // not empty means one word too many.
                if (step.word.empty() || !step.text.empty()) {
                    error = where + step.command + " takes one word";
                    return false;
                }
                break;
            case Args::WordAndText:
                // For the line expect lblName "Group 1" the word becomes lblName and the text
                // Group 1, without its quotes.
                splitWord(rest, step.word, step.text);
                step.text = unquote(step.text);
                if (step.word.empty()) {
                    error = where + step.command + " needs a node path";
                    return false;
                }
                break;
            case Args::Text:
                step.text = unquote(rest);
                break;
        }
        // Numbers are converted while parsing, so a mistake in the last line shows up before the
        // first step is played. Zero seconds is allowed and runs no frame.
        if (step.command == "wait" &&
            (!readNumber(step.word, step.seconds) || step.seconds < 0.0)) {
            error = where + "wait needs seconds, not \"" + step.word + "\"";
            return false;
        }
        if (step.command == "wait-reply" && !readInt(step.word, step.replyType)) {
            error = where + "wait-reply needs a message type, not \"" + step.word + "\"";
            return false;
        }
        // answerPayment() uses the parsed answer without testing it again and relies on this
        // check.
        if (step.command == "pay-answer" && !PaymentStandIn::parseAnswer(step.word)) {
            error = where + "pay-answer takes success, failure or unconfirmed, not \"" + step.word +
                    "\"";
            return false;
        }
        // The server is started before the first action, with it.
        if (step.command == "no-tutorial") {
            if (!out._steps.empty()) {
                error = where + "no-tutorial comes before every other action";
                return false;
            }
            out._noTutorial = true;
            // The line only sets a flag and does not become a step, so the list stays empty and a
            // repeated no-tutorial is accepted as well.
            continue;
        }
        out._steps.push_back(step);
    }
    return true;
}

// Gives script text in the same form as a script file, to be read by parse(). The name and
// password go in bare, as the rest of a "type" line: blanks inside them survive, but a line break
// would begin a new action.
std::string RkPlayScript::firstSession(const std::string& userName, const std::string& password,
                                       bool tutorial) {
    const std::string registration =
        "# The first session of a new player.\n"
        "wait-for txtInputUsername\n"
        "type txtInputUsername " +
        userName +
        "\n"
        "type txtInputPassword " +
        password +
        "\n"
        "tap cbxSavePwd\n"
        "tap btnRegister\n"
        "wait-reply 160002\n"
        "wait-for txtInputName\n"
        "# The nickname page slides in.\n"
        "wait 1\n"
        "tap btnRegetNickname\n"
        "wait-reply 300046\n"
        "tap header_3/imgHeader\n"
        "tap btnResetNickname\n"
        "wait-reply 300044\n"
        "wait-scene RkHomeScene\n"
        "wait 2\n"
        "report\n";
    // With the tutorial on, tap-pointer goes wherever the current pointer aims, so most targets
    // need no name; without it each button is named. Both ways end in RkBattleScene, where the
    // common ending takes over. The squad names are quoted because they contain a blank.
    const std::string intoBattle =
        tutorial ? "# The tutorial leads into the first campaign battle: the battle button,\n"
                   "# then the welcome story that the fight-mode page plays as it opens.\n"
                   "tap-pointer\n"
                   "wait-for Scenario/panContainer\n"
                   "wait 1\n"
                   "tap Scenario/panContainer\n"
                   "# The campaign card, the first battle, the first squad, the start.\n"
                   "tap-pointer\n"
                   "tap-pointer\n"
                   "tap-pointer\n"
                   "tap-pointer\n"
                   "wait-reply 210001\n"
                   "wait-scene RkBattleScene\n"
                   "# The battle stands still until its opening story is read.\n"
                   "wait-for Scenario/panContainer\n"
                   "wait 2\n"
                   "tap Scenario/panContainer\n"
                   "wait 1\n"
                 : "# Into the first campaign battle with every squad.\n"
                   "tap btnBattle\n"
                   "wait 1\n"
                   "tap battle/btnStart\n"
                   "wait 2\n"
                   "tap BATTLE_GROUP_01\n"
                   "wait 1\n"
                   "tap widgetBattle_BATTLE_01_01/btnStart\n"
                   "wait 1\n"
                   "tap \"widgetSoldier_Group 1\"\n"
                   "tap \"widgetSoldier_Group 2\"\n"
                   "tap \"widgetSoldier_Group 3\"\n"
                   "tap btnStartFighting\n"
                   "wait-reply 210001\n"
                   "wait-scene RkBattleScene\n"
                   "wait 2\n";
    // The long plain wait is not held to the game-time limit, whose default of 600 s is shorter
    // than these 620. The wait-for after it is a step of its own and starts with a fresh limit.
    return registration + intoBattle +
           "# Everything deployed; the AI fights it out.\n"
           "tap btnAllPlayed\n"
           "wait 620\n"
           "wait-for ViewBattleResult/btnBack\n"
           "wait 1\n"
           "tap ViewBattleResult/btnBack\n"
           "wait-scene RkHomeScene\n"
           "wait 2\n"
           "report\n"
           "back\n"
           "tap DialogByExit/btnClose\n"
           "wait-quit\n";
}

bool RkPlayScript::run(RkPlayDriver& driver, RkPlayTrace& trace, PaymentStandIn* payments,
                       std::string& error) const {
    Progress progress;
    progress.payments = payments;
    for (const Step& step : _steps) {
        // Has to come before the step, or the waits of earlier steps would count against this
        // one's limits.
        driver.beginStep();
        if (!runStep(step, driver, trace, progress, error)) {
            // Puts the place in front of the reason, for example "my.txt:12: tap btnBattle:
            // nothing took the touch".
            error = _origin + ":" + std::to_string(step.line) + ": " + error;
            return false;
        }
    }
    return true;
}

bool RkPlayScript::runStep(const Step& step, RkPlayDriver& driver, RkPlayTrace& trace,
                           Progress& progress, std::string& error) const {
    const std::string& c = step.command;
    if (c == "type") {
        // The line waits for the field, so that the text is shown only for
        // a field known not to hide it (a password typed before its field
        // is up stays out of the trace too).
        engine::ui::TextField* field = driver.waitForTextField(step.word, error);
        if (field && !field->isPasswordEnabled()) {
            trace.line("> type %s \"%s\"", step.word.c_str(), step.text.c_str());
        } else {
            // Also taken when no field came up in time: only the length is shown, since it is not
            // known whether the field would have hidden the text.
            trace.line("> type %s (%zu characters, hidden)", step.word.c_str(), step.text.size());
        }
        if (!field) return false;
        field->setString(step.text);
        return true;
    }
    // These two write their own trace lines, so they branch off before the general ones below.
    if (c == "expect") return expect(step, driver, trace, error);
    if (c == "pay-answer") return answerPayment(step, driver, trace, progress.payments, error);
    if (c == "expect-notice") {
        trace.line("> %s \"%s\"", c.c_str(), step.text.c_str());
    } else if (c != "wait-reply" && c != "report") {
        // For a tap with a point only the path is shown. wait-reply and report write no command
        // line here.
        trace.line("> %s%s%s", c.c_str(), step.word.empty() ? "" : " ", step.word.c_str());
    }
    if (c == "follow-page") return followPage(driver, trace, error);
    if (c == "tap") return driver.tap(step.word, step.hasPoint ? &step.point : nullptr, error);
    if (c == "tap-pointer") return driver.tapPointer(error);
    if (c == "wait") return driver.advance(step.seconds, error);
    if (c == "wait-for") {
        // The node only has to be visible; unlike a tap, this does not ask whether input is ready.
        return driver.waitUntil([&] { return driver.findNode(step.word) != nullptr; },
                                "wait for " + step.word, error);
    }
    if (c == "wait-scene") {
        auto arrived = [&] {
            engine::Director& director = engine::Director::getInstance();
            // The class name alone is not enough: the step holds on until the transition is over,
            // so that the next action meets a settled scene.
            return !director.isTransitioning() &&
                   RkPlayTrace::className(director.runningScene()) == step.word;
        };
        return driver.waitUntil(arrived, "wait for the scene " + step.word, error);
    }
    if (c == "wait-reply") {
        // A reference into the map, which starts a new type at 0, so the increment below is kept
        // for later steps.
        int& taken = progress.repliesTaken[step.replyType];
        // Compares totals, so a reply that landed during an earlier step still counts. Of two
        // "wait-reply 210001" lines the first passes at a count of 1 and the second needs 2.
        auto came = [&] { return trace.repliesOf(step.replyType) > taken; };
        if (!driver.waitUntil(came, "wait for a reply " + step.word, error)) return false;
        ++taken;
        return true;
    }
    if (c == "wait-quit") {
        // Works because waitUntil() asks its condition once more after the frame that ended the
        // game.
        return driver.waitUntil([&] { return driver.ended(); }, "wait for the game to end", error);
    }
    if (c == "back" || c == "menu") {
        // The key goes straight to the dispatcher, so the wait for input to be ready has to happen
        // here.
        if (!driver.waitUntil([&] { return driver.inputReady(); }, c + " key", error)) return false;
        if (c == "back") {
            driver.pressBack();
        } else {
            driver.pressMenu();
        }
        return true;
    }
    if (c == "expect-notice") {
        // The test has a side effect: a match moves the index past it, and notices skipped on the
        // way are gone too. With A, B and C shown, expecting B sets the index to 2; C can still be
        // matched after that, but A cannot.
        auto seen = [&] {
            const std::vector<std::string>& all = trace.notices();
            for (size_t i = progress.noticesTaken; i < all.size(); ++i) {
                if (all[i] == step.text) {
                    progress.noticesTaken = i + 1;
                    return true;
                }
            }
            return false;
        };
        return driver.waitUntil(seen, "expect the notice \"" + step.text + "\"", error);
    }
    // Only "report" gets here, because parse() lets no unknown command through.
    trace.report();
    return true;
}

bool RkPlayScript::answerPayment(const Step& step, RkPlayDriver& driver, RkPlayTrace& trace,
                                 PaymentStandIn* payments, std::string& error) {
    trace.line("> pay-answer %s", step.word.c_str());
    if (!payments) {
        error =
            "pay-answer needs the in-process stand-in server; with --server nothing here "
            "can confirm a payment";
        return false;
    }
    // Only looks whether a request is there. The same request is read again for the trace below,
    // before answer() is called.
    auto asked = [&] { return payments->nextRequest().has_value(); };
    if (!driver.waitUntil(asked, "wait for the game to ask for a payment", error)) return false;
    trace.line("payment asked for %s", payments->nextRequest()->c_str());
    // Can be dereferenced untested because parse() has refused every word that gives no answer.
    const PaymentStandIn::Answer answer = *PaymentStandIn::parseAnswer(step.word);
    payments->answer(answer);
    trace.line("payment answered %s", PaymentStandIn::answerName(answer));
    return true;
}

bool RkPlayScript::expect(const Step& step, RkPlayDriver& driver, RkPlayTrace& trace,
                          std::string& error) const {
    // The node must be there before the line is written, so that what a
    // password field holds, or is expected to hold, is never shown.
    auto there = [&] { return driver.findNode(step.word) != nullptr; };
    // When the node does not come up, the trace gets the path alone, as nothing is known about
    // whether its text is hidden.
    if (!driver.waitUntil(there, "expect " + step.word, error)) {
        trace.line("> expect %s", step.word.c_str());
        return false;
    }
    // Settled once, before the second wait, and used for both the trace line and the error text.
    const bool hidden = driver.hidesText(step.word);
    if (hidden) {
        trace.line("> expect %s (hidden text)", step.word.c_str());
    } else {
        trace.line("> expect %s \"%s\"", step.word.c_str(), step.text.c_str());
    }
    auto shows = [&] {
        // The node is looked up again each time because it may vanish while waiting. Testing for
        // it also keeps an empty expected text from matching a missing node, for which textOf()
        // gives an empty string as well.
        return driver.findNode(step.word) && driver.textOf(step.word) == step.text;
    };
    bool shown = driver.waitUntil(shows, "expect " + step.word, error);
    if (!shown && !hidden) error += " (it shows \"" + driver.textOf(step.word) + "\")";
    return shown;
}

bool RkPlayScript::followPage(RkPlayDriver& driver, RkPlayTrace& trace, std::string& error) const {
    const std::vector<std::string>& pages = engine::WebView::allLoadedUrls();
    if (pages.empty()) {
        error = "no web page has been opened";
        return false;
    }
    // Only a page of the game's own web server is loaded, never an address
    // from elsewhere.
    const std::string& address = pages.back();
    const std::string& base = RkBattleHttpData::getHttpData()->getWebBaseUrl();
    // A matching start is not enough: a base ending in port 80 would also match port 8080, so a
    // "/" must come right after it. The length is compared first, which keeps the index within the
    // address.
    if (base.empty() || address.compare(0, base.size(), base) != 0 ||
        address.size() == base.size() || address[base.size()] != '/') {
        error = "the last page opened is not on the game's web server";
        return false;
    }
    const int type = RkPlayPages::typeOf(address);
    // The load blocks and no frame runs meanwhile. The wall-clock limit is passed on whole as its
    // timeout, without taking off what the step has waited.
    RkPlayPages::Loaded loaded =
        RkPlayPages::load(base, address.substr(base.size()), driver.wallLimitSeconds());
    // Only a missing answer fails the step; an error status such as 404 counts as loaded and shows
    // in the trace.
    if (loaded.status == 0) {
        error = "the page " + std::to_string(type) + " got no answer";
        return false;
    }
    trace.line("page %d loaded: %d \"%s\"", type, loaded.status, loaded.title.c_str());
    return true;
}
