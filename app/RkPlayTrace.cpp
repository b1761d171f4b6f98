/*
 * Turns changes in the running game into stamped text lines. poll() runs one poller per subject;
 * most compare the live state with what they remembered from the frame before and print the
 * difference, so a state that lasts many frames gives one line. Replies come by another way:
 * pollSubscription() keeps an event handler on the current network scene, and onReply() counts
 * what arrives there for repliesOf(). Remembered screens and notices are bare addresses used as
 * keys, while the subscribed scene is held by a reference until detach().
 */
#include "app/RkPlayTrace.h"

#include <cxxabi.h>

#include <cstdarg>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "Classes/base/RkMainUI.h"
#include "Classes/battle/screen/RkViewBattleResult.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/data/RkUserWeapon.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/framework/RkWidgetBubbleMessage.h"
#include "Classes/framework/RkWorldBubbleMessage.h"
#include "app/RkPlayPages.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/WebView.h"
#include "server/RequestLog.h"

namespace {
const char kHelpPagePath[] = "/GMTools_en/";

// The last part of an address: "login.do" of ".../simple-server_en/login.do".
std::string endpointOf(const std::string& path) {
    // A path without a slash comes back whole, and one that ends in a slash gives an empty name.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a request line shows: the account id of the account forms, the
// message of game messages; never "pwd" or "sign".
std::string describe(const LoggedRequest& request) {
    // Fields are picked by name, so a field not listed here stays out of the trace. Whatever is
    // added is printed in plain text.
    std::string text = "request " + std::to_string(request.type) + " " + endpointOf(request.path);
    // A help page's "msg" carries the session's signing value.
    if (request.path.find(kHelpPagePath) != std::string::npos) return text;
    if (const std::string* id = request.field("id")) text += " id=" + *id;
    if (const std::string* msg = request.field("msg")) text += " msg=" + *msg;
    if (!request.wellFormed) text += " (not a form)";
    return text;
}
}  // namespace

RkPlayTrace::RkPlayTrace(std::FILE* out) : _out(out) {}

// The event source holds a pointer to this object, and the scene is retained; detach() undoes
// both, so no reply is sent to a dead trace.
RkPlayTrace::~RkPlayTrace() {
    detach();
}

// Text beyond 1023 characters is cut by vsnprintf. Callers pass game text as a "%s" argument and
// not as the format, since a percent sign in a name would otherwise be read as a conversion. The
// flush after each line keeps the account complete up to the last event if the run ends abruptly.
void RkPlayTrace::line(const char* format, ...) {
    if (!_out) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(_out, "[%8.2fs] %s\n", engine::Director::getInstance().totalTime(), text);
    std::fflush(_out);
}

std::string RkPlayTrace::className(const engine::Node* node) {
    if (!node) return "none";
    // typeid of the dereferenced pointer gives the real class of the object, not engine::Node. The
    // demangler returns a malloc buffer, hence std::free as the deleter; if it fails, the mangled
    // name is used.
    const char* mangled = typeid(*node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // Cuts at the last "::", so "engine::ui::Button" becomes "Button".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The order sets the order of lines within one frame: a new scene is named before the screens on
// it. The subscription comes last, so a new network scene is listened to from the end of the poll
// that first finds it.
void RkPlayTrace::poll() {
    pollScenes();
    pollRequests();
    pollScreens();
    pollNotices();
    pollPages();
    pollBattleResult();
    pollTutorial();
    pollSubscription();
}

void RkPlayTrace::pollBattleResult() {
    const RkViewBattleResult* panel = RkViewBattleResult::getCurrRkViewBattleResult();
    if (!panel) {
        // Forgetting the panel once none is shown lets a later battle print its outcome even if
        // its panel is made at the same address.
        _resultShown = nullptr;
        return;
    }
    // The panel loads before the server has answered; its outcome is known
    // once it starts to open.
    if (panel == _resultShown || !panel->opening.get()) return;
    _resultShown = panel;
    const RkBattleWorld* world = RkBattleWorld::getCurrWorld();
    RkBattleItem* row = world ? world->getBattleItem() : nullptr;
    const std::string name = row ? row->name.getString() : std::string("(unknown)");
    const char* refused = panel->isAccepted() ? "" : ", refused by the server";
    if (!panel->victory.get()) {
        line("battle lost %s%s", name.c_str(), refused);
        return;
    }
    // A missing row or condition counts as 0 stars. One star in a refused battle ends the line
    // with "(1 star, refused by the server)", three accepted ones with "(3 stars)".
    RkBattleResultCondition* condition = row ? row->getResultCondition() : nullptr;
    const int stars = condition ? condition->victoryStar() : 0;
    line("battle won %s (%d star%s%s)", name.c_str(), stars, stars == 1 ? "" : "s", refused);
}

void RkPlayTrace::pollPages() {
    const std::vector<std::string>& pages = engine::WebView::allLoadedUrls();
    // A list shorter than the count seen must have been emptied, so counting starts again: with 3
    // seen and 1 page now there, page 0 is printed.
    if (pages.size() < _pagesSeen) _pagesSeen = 0;
    for (size_t i = _pagesSeen; i < pages.size(); ++i) {
        const int type = RkPlayPages::typeOf(pages[i]);
        line("page %d %s", type, RkPlayPages::titleOf(type).c_str());
    }
    _pagesSeen = pages.size();
}

void RkPlayTrace::pollScenes() {
    engine::Director& director = engine::Director::getInstance();
    const engine::Scene* incoming = director.incomingScene();
    // When a fade ends the incoming scene becomes null. That is remembered without a line, so a
    // later fade to a scene at the same address is printed again.
    if (incoming != _incoming) {
        _incoming = incoming;
        if (incoming) line("fade to %s", className(incoming).c_str());
    }
    const engine::Scene* running = director.runningScene();
    if (running == _running) return;
    _running = running;
    if (running) line("scene %s", className(running).c_str());
}

void RkPlayTrace::pollScreens() {
    // The screens, dialogs and overlays standing directly on the scenes and
    // the views the home screen opens under its view node; the notice list
    // and the waiting indicator are told apart.
    std::map<const engine::Node*, std::string> now;
    // Collects the screens under one parent into the new map. A known screen keeps the name stored
    // when it opened, so its close line matches its open line.
    auto look = [this, &now](const engine::Node* parent) {
        for (const engine::Node* child : parent->children()) {
            auto* layout = dynamic_cast<const RkUILayout*>(child);
            if (!layout || layout->getJsonName().getString().empty()) continue;
            if (child->tag() == RkGameSceneBase::kNoticeListTag ||
                child->tag() == RkViewWaiting::kTag)
                continue;
            auto known = _screens.find(child);
            if (known != _screens.end()) {
                now.insert(*known);
                continue;
            }
            const std::string name = layout->getJsonName().getString();
            now[child] = name;
            line("open %s (%s)", name.c_str(), className(child).c_str());
        }
    };
    engine::Director& director = engine::Director::getInstance();
    // Both scenes are looked at during a fade. Screens of the incoming scene are thus reported
    // while it fades in, and stay known, without a second open line, when it becomes the running
    // one.
    for (const engine::Scene* scene : {director.runningScene(), director.incomingScene()}) {
        if (scene) look(scene);
    }
    if (RkMainUI* home = RkMainUI::getCurrMainUI()) {
        if (const engine::Node* views = home->getViewNode()) look(views);
    }
    // A screen that is gone may already be destroyed, so its pointer serves only as a key here and
    // the printed name is the stored copy.
    for (const auto& gone : _screens) {
        if (!now.count(gone.first)) line("close %s", gone.second.c_str());
    }
    _screens.swap(now);
}

// Tells notices apart by their item node, not by their text, so the same text shown twice in two
// items is recorded twice. Items that left the list are forgotten, but their texts stay in
// _notices for the whole run.
void RkPlayTrace::pollNotices() {
    const engine::Scene* running = engine::Director::getInstance().runningScene();
    std::set<const engine::Node*> now;
    if (running) {
        auto* list = dynamic_cast<const RkWorldBubbleMessage*>(
            running->childByTag(RkGameSceneBase::kNoticeListTag));
        if (list) {
            const std::vector<std::string> texts = list->getMessageTexts();
            const auto& items = list->getMessages();
            // Items and texts are paired by index; the loop stops at the shorter list so neither
            // is read past its end.
            for (size_t i = 0; i < items.size() && i < texts.size(); ++i) {
                now.insert(items[i]);
                if (_noticeItems.count(items[i])) continue;
                _notices.push_back(texts[i]);
                line("notice \"%s\"", texts[i].c_str());
            }
        }
    }
    _noticeItems.swap(now);
}

void RkPlayTrace::pollRequests() {
    if (!_requests) return;
    for (const LoggedRequest& request : _requests->since(_requestsSeen))
        line("%s", describe(request).c_str());
}

void RkPlayTrace::pollSubscription() {
    RkNetWorkScene* scene = RkNetWorkScene::getNetWorkScene();
    if (scene == _replyScene) return;
    // The old scene is left before the new one is taken, because there is room for one scene and
    // its handle.
    detach();
    if (!scene) return;
    // Kept alive while subscribed, so that the subscription can always be
    // dropped from a living source.
    scene->retain();
    _replyScene = scene;
    _replyHandle = scene->getReplyEventSource().addEvent(this, &RkPlayTrace::onReply);
}

// Does nothing when there is no subscription, so it can be called more than once. The handler is
// removed before the release, which may destroy the scene and its event source. A later poll()
// subscribes again if a network scene still exists, so call this after the last poll.
void RkPlayTrace::detach() {
    if (!_replyScene) return;
    _replyScene->getReplyEventSource().removeEvent(_replyHandle);
    _replyScene->release();
    _replyScene = nullptr;
    _replyHandle = nullptr;
}

void RkPlayTrace::onReply(engine::Ref* event) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply) return;
    // The request of this reply is in the server's log by now; show it first.
    pollRequests();
    const rapidjson::Document& doc = *reply;
    int code = RkNetWorkScene::getReplyType(doc);
    // Counted whether or not there is an output file, as line() prints nothing without one.
    ++_replies[code];
    auto value = doc.FindMember("value");
    if (value != doc.MemberEnd() && value->value.IsArray()) {
        line("reply %d (%u entries)", code, static_cast<unsigned>(value->value.Size()));
    } else {
        line("reply %d", code);
    }
}

// The count grows over the whole run and across scenes; to wait for one more reply, compare it
// with an earlier value. find() is used because operator[] would add an entry.
int RkPlayTrace::repliesOf(int type) const {
    auto it = _replies.find(type);
    return it == _replies.end() ? 0 : it->second;
}

namespace {

// "SKILL_05 Lv1, SKILL_12 Lv1", or "(none)".
std::string skillList(const RkSoldierBase& unit) {
    std::string out;
    for (const RkUserSkill* skill : unit.skills.getRows()) {
        if (!out.empty()) out += ", ";
        out += skill->name.getString() + " Lv" + std::to_string(skill->level.get());
    }
    return out.empty() ? "(none)" : out;
}

}  // namespace

void RkPlayTrace::report() {
    RkUserData* user = RkUserData::peekRkUserData();
    if (!user || !user->getUserElement()) {
        line("report: no player record is loaded");
        return;
    }
    line("player %s \"%s\" level %d", user->id.getString().c_str(),
         user->nickname.getString().c_str(), user->level.get());
    line("  people %d/%d  ammunition %d/%d  oil %d/%d  medals %d  money %d  debris %d",
         user->curr_peoples.get(), user->peoples_max.get(), user->curr_ammos.get(),
         user->ammos_max.get(), user->curr_oil.get(), user->oil_max.get(), user->medal.get(),
         user->diamond.get(), user->debris.get());
    RkConfigData* texts = RkConfigData::getRkConfigData();
    for (size_t i = 0; i < user->building.size(); ++i) {
        const RkUserBuild* build = user->building.at(i);
        const std::string key = build->name.getString();
        // The building's name is a key into the text table; when that gives an empty text, the key
        // itself is shown.
        const std::string title = texts->getString(key);
        line("  building %s (Lv%d)%s", title.empty() ? key.c_str() : title.c_str(),
             build->level.get(), build->isUpgrading() ? " upgrading" : "");
    }
    for (const RkUserSuper* hero : user->super.getRows()) {
        line("  hero %s (%s) Lv%d/%d  HP %d/%d  %s  skills %s", hero->name.getCString(),
             hero->title.getCString(), hero->level.get(), hero->toLevel.get(), hero->curr_hp.get(),
             hero->getMaxHp(), hero->weapon_name.getCString(), skillList(*hero).c_str());
    }
    for (const RkUserSoldier* squad : user->soldier.getRows()) {
        line("  squad %s (%s) men %d/%d  %s  skills %s", squad->name.getCString(),
             squad->title.getCString(), squad->curr_peoples.get(), squad->peoples_max.get(),
             squad->weapon_name.getCString(), skillList(*squad).c_str());
    }
    // The whole stock goes into one line, so a very long list is cut at the length limit of
    // line().
    std::string stock;
    for (const RkUserWeapon* entry : user->weapons.getRows()) {
        if (!stock.empty()) stock += ", ";
        stock += entry->name.getString() + " " + std::to_string(entry->count.get());
    }
    line("  stock %s", stock.empty() ? "(none)" : stock.c_str());
}
