/*
 * Brings the local data files up to date at start-up, then moves on to RkStartScene. After the
 * logo, or at once without one, it requests the file list; a timer then walks the list and
 * compares one entry per tick. _ready is the gate between timer and replies: a tick clears it, and
 * it is set again when the entry is skipped or its request is settled. _awaitedType names the
 * reply the scene expects, 0 for none. Files that cannot be fetched or read are passed over, so
 * the local copies stay in use.
 */
#include "Classes/framework/RkNormalScene.h"

#include <tinyxml2.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Classes/Utility/RkXmlText.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkStartScene.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/framework/RkViewWaiting.h"
#include "engine/FileUtils.h"
#include "engine/LayoutCache.h"
#include "engine/Log.h"

namespace {
const float kTickSeconds = 0.05f;

RkNormalScene::LogoCreator& logoCreator() {
    // Built on first use, so setLogoCreator() works however early it is called.
    static RkNormalScene::LogoCreator creator;
    return creator;
}

// msg={"name":"<name>"} with the name escaped as JSON and the whole value
// percent-encoded like every form value.
std::string fileRequestBody(const std::string& name) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("name");
    writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    writer.EndObject();
    return "msg=" + RkBattleHttpData::encodeFormValue(buffer.GetString());
}
}  // namespace

void RkNormalScene::setLogoCreator(LogoCreator creator) {
    logoCreator() = std::move(creator);
}

RkNormalScene* RkNormalScene::create() {
    return engine::createWithInit<RkNormalScene>();
}

RkNormalScene::RkNormalScene() {
    // The scene listens to its own replies; the destructor gives the subscription back.
    _replySubscription = getReplyEventSource().addEvent(this, &RkNormalScene::onNetCallEvent);
}

RkNormalScene::~RkNormalScene() {
    getReplyEventSource().removeEvent(_replySubscription);
}

void RkNormalScene::loadScene() {
    // No base call: the start-up scene has no per-second upkeep.
    setCanLoadXML(false);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string userFile = files.getWritablePath() + "user.xml";
    if (files.isFileExist(userFile)) {
        files.removeFile(userFile);
    }
    Logo logo = logoCreator() ? logoCreator()() : Logo();
    if (!logo.view) {
        // Run from a timer, so the first request goes out after loadScene() has returned and
        // changeScene() can finish its work.
        scheduleOnce([this](float) { getVersion(nullptr); }, 0.f, "RkNormalScene.startSync");
        return;
    }
    logo.view->loadJsonWithUI();
    if (logo.playOver) {
        // Subscribed before the view joins the scene, so the end of the logo cannot come ahead of
        // the subscription.
        logo.playOver->addEvent(this, &RkNormalScene::getVersion);
    }
    addChild(logo.view, 0, kLogoTag);
    logo.view->placeAtWindowCentre();
}

void RkNormalScene::getVersion(engine::Ref* /*event*/) {
    // Set before the send, since a reply that arrives while this is 0 is ignored.
    _awaitedType = kFileListType;
    SendMsg(RkBattleHttpData::getHttpData()->getVersionUrl(), "", "");
    removeChildByTag(kLogoTag, true);
    RkViewWaiting::showWaiting();
}

void RkNormalScene::onNetCallEvent(engine::Ref* event) {
    const rapidjson::Document* doc = getReply(event);
    if (!doc || _awaitedType == 0) {
        return;
    }
    const int awaited = _awaitedType;
    const int type = getReplyType(*doc);
    if (type != awaited) {
        // The sync has one request out at a time, so this is its answer; one
        // that names no or another message cannot be used and must not leave
        // the sync waiting for good.
        engine::log("data-file request %d answered as %d; going on without it", awaited, type);
        treatAsUnreadable(awaited == kFileListType
                              ? RkBattleHttpData::getHttpData()->getVersionUrl()
                              : RkBattleHttpData::getHttpData()->getFileUrl());
        return;
    }
    // Cleared before the reply is used, so a repeated answer is dropped by the check at the top.
    _awaitedType = 0;
    if (type == kFileListType) {
        // A null value stands in for a missing "value"; it is not an array, so onFileList goes on
        // with an empty list.
        static const rapidjson::Value kNone;
        auto value = doc->FindMember("value");
        onFileList(value == doc->MemberEnd() ? kNone : value->value);
    } else {
        onFileContent(*doc);
    }
}

void RkNormalScene::onFileList(const rapidjson::Value& value) {
    _list.clear();
    if (value.IsArray()) {
        for (const auto& item : value.GetArray()) {
            // An item that is no object, or lacks a member, still takes a place in the list, with
            // the missing parts left at their defaults.
            auto entry = std::make_unique<RkXmlVersion>();
            if (item.IsObject()) {
                auto name = item.FindMember("xmlName");
                auto md5 = item.FindMember("md5");
                auto version = item.FindMember("version");
                if (name != item.MemberEnd() && name->value.IsString())
                    entry->name = name->value.GetString();
                if (md5 != item.MemberEnd() && md5->value.IsString())
                    entry->md5 = md5->value.GetString();
                if (version != item.MemberEnd() && version->value.IsInt())
                    entry->version = version->value.GetInt();
            }
            _list.push_back(std::move(entry));
        }
    } else {
        engine::log("data-file list is not an array; going on with the local files");
    }
    startTicking();
}

void RkNormalScene::startTicking() {
    _count = static_cast<int>(_list.size());
    _nextIndex = 0;
    // Opens the gate for the first tick. With an empty list that tick finds 0 >= 0 and goes
    // straight to the login.
    _ready = true;
    schedule(&RkNormalScene::onUpdate, kTickSeconds);
}

void RkNormalScene::onFileContent(const rapidjson::Document& reply) {
    auto value = reply.FindMember("value");
    // This exit and the next set _ready before returning; otherwise the ticks would idle and the
    // sync would never reach the next file.
    if (value == reply.MemberEnd() || !value->value.IsString()) {
        engine::log("data file %s came without its text; the local copy is kept",
                    _savePath.c_str());
        _ready = true;
        return;
    }
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLError parsed = doc.Parse(value->value.GetString(), value->value.GetStringLength());
    // Parsed before anything is written, so a broken download does not replace the local copy.
    if (parsed != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        engine::log("data file %s is not XML (%d); the local copy is kept", _savePath.c_str(),
                    static_cast<int>(parsed));
        _ready = true;
        return;
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // A failed write is only logged, and the sync carries on with the next file.
    if (!engine::FileUtils::getInstance().writeStringToFile(RkXmlText::wellFormed(printer.CStr()),
                                                            _savePath)) {
        engine::log("file save error! %d ",
                    static_cast<int>(tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED));
    }
    // A layout parsed before this save must be read again at its next load.
    engine::LayoutCache::getInstance().removePath(_savePath);
    _ready = true;
}

// The address tells which request ended: a lost file list leaves nothing to compare, so ticking
// starts on an empty list, while a lost file just frees the next tick. A failed transfer does not
// come here; _awaitedType then stays set, so the answer to a resend is still accepted.
void RkNormalScene::onRequestNotAnswered(const std::string& url) {
    _awaitedType = 0;
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    if (url == http->getVersionUrl()) {
        _list.clear();
        startTicking();
    } else if (url == http->getFileUrl()) {
        _ready = true;
    }
}

void RkNormalScene::onUpdate(float /*seconds*/) {
    if (!_ready || _leaving) {
        return;
    }
    // Closed before the work starts, so ticks during a download return early. With two entries,
    // the first two passes handle indexes 0 and 1 and the third leaves the scene.
    _ready = false;
    if (_nextIndex >= _count) {
        _list.clear();
        unschedule(&RkNormalScene::onUpdate);
        toLogin();
        return;
    }
    const RkXmlVersion& entry = *_list[_nextIndex];
    // Advanced before the comparison, so an entry is tried once whatever comes of it.
    ++_nextIndex;
    compareFile(entry);
}

bool RkNormalScene::isBareFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // The name is appended to a folder path, so separators are refused: "a.xml" passes, "../a.xml"
    // does not. The length 3 is needed because the set ends in a null character, which would
    // otherwise cut it short.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void RkNormalScene::compareFile(const RkXmlVersion& entry) {
    if (!isBareFileName(entry.name)) {
        _ready = true;
        return;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string path = files.getWritablePath() + entry.name;
    // The writable copy takes precedence over the bundled one under "xml/". A file found in
    // neither place is skipped, not requested.
    bool inWritable = true;
    if (!files.isFileExist(path)) {
        path = "xml/" + entry.name;
        inWritable = false;
        if (!files.isFileExist(path)) {
            _ready = true;
            return;
        }
    }
    const int localVersion = getFileVersion(path);
    // With listed version 5, a local 4 is requested and a bundled 5 is kept. A writable 5 is
    // requested again when the list gives an md5.
    if (localVersion != entry.version || (inWritable && !entry.md5.empty())) {
        // The target is the writable folder even if the bundled copy was compared, so the next
        // lookup finds the saved file first.
        _savePath = files.getWritablePath() + entry.name;
        if (RkNetWorkScene* scene = getNetWorkScene()) {
            _awaitedType = kFileContentType;
            scene->SendMsg(RkBattleHttpData::getHttpData()->getFileUrl(),
                           fileRequestBody(entry.name), "");
            // _ready stays false here; the reply opens the gate again.
            return;
        }
    }
    _ready = true;
}

int RkNormalScene::getFileVersion(const std::string& path) {
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(path);
    tinyxml2::XMLDocument doc;
    if (text.empty() || doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS ||
        !doc.RootElement()) {
        // Unreadable text counts as version 0, like a root without the attribute, so any other
        // listed version causes a request.
        return 0;
    }
    return doc.RootElement()->IntAttribute("version", 0);
}

void RkNormalScene::toLogin() {
    // Stops onUpdate from doing further work while this scene fades out.
    _leaving = true;
    RkViewWaiting::closeWaiting();
    changeScene(RkStartScene::create());
}
