/*
 * Takes a player from the account form to the home scene. Login and registration share one path:
 * the fields are checked, the password is hashed with MD5, and sendAccount posts a signed form
 * whose reply returns through onNetCallEvent. applyAccountReply then writes and loads the player
 * file and sets the session values. A login goes home right after that, while a registration first
 * turns to the nickname page and goes home on that page's reply. The hash is kept in _passwordHash
 * between request and reply because the chat server calls need it, and goHome stores or clears the
 * remembered password.
 */
#include "Classes/online/RkViewLogin.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkMD5.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkHomeScene.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkDownloadUserData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkStartScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/online/RkPasswordVault.h"
#include "Classes/online/RkWidgetLoginHeader.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/ParticleBatch.h"
#include "engine/ParticleEmitter.h"
#include "engine/Timeline.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

namespace {
const char* const kUserNameKey = "userName";
const char* const kPasswordKey = "password";
const char* const kFormatFailureKey = "MSG_USERNAME_FORMAT_FAILURE";
const char* const kBrokenReplyKey = "MSG_NET_ERROR";
const char* const kUserFileFailureKey = "MSG_USER_FILE_FAILURE";
// Heads are numbered 1 to 5, and the number also becomes the icon's file name in resetNickname.
const int kHeadCount = 5;
const int kParticleCapacity = 500;
const float kOpenDelay = 0.8f;

// Built anew for each use. initNodes and goHome must both go through here, so that a password is
// read back with the same path it was protected with.
RkPasswordVault passwordVault() {
    return RkPasswordVault(engine::FileUtils::getInstance().getWritablePath());
}

}  // namespace

RkViewLogin* RkViewLogin::create() {
    return engine::createWithInit<RkViewLogin>();
}

void RkViewLogin::registerWithStartScene() {
    RkStartScene::setLoginViewCreator([]() -> RkUILayout* { return RkViewLogin::create(); });
}

RkViewLogin::RkViewLogin() {
    setJsonName("LayerViewLogin.csb");
    // Remembered, so that the subscription is later removed from the same scene it was made on,
    // even if another one is current by then.
    _replyScene = RkNetWorkScene::getNetWorkScene();
    if (_replyScene) {
        _replySubscription =
            _replyScene->getReplyEventSource().addEvent(this, &RkViewLogin::onNetCallEvent);
    } else {
        engine::log("login view: no network scene; replies will not reach it");
    }
}

RkViewLogin::~RkViewLogin() {
    // Has work to do only if cleanup never ran, since cleanup sets both pointers to null.
    if (_replyScene && _replySubscription) {
        _replyScene->getReplyEventSource().removeEvent(_replySubscription);
    }
}

void RkViewLogin::cleanup() {
    // The scene cleans its tree up before it dies, while its reply source
    // still exists; the destructor may run after the scene's members are gone.
    if (_replyScene && _replySubscription) {
        _replyScene->getReplyEventSource().removeEvent(_replySubscription);
    }
    // Clearing both keeps the destructor from touching the scene or removing the subscription a
    // second time.
    _replyScene = nullptr;
    _replySubscription = nullptr;
    RkUILayout::cleanup();
}

void RkViewLogin::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    // The opening clip starts 0.8 seconds after loading. A reply can arrive before that, which
    // timeline() and playOnce allow for.
    scheduleOnce(&RkViewLogin::playOnce, kOpenDelay);
    initNodes();
    bindEvent();
    engine::ParticleEmitter* smoke = engine::ParticleEmitter::create("particel/smoke.plist");
    // The batch draws its children with one shared texture, so it is created with the emitter's
    // own. If the emitter fails to load, the batch is made without a texture and stays empty.
    engine::ParticleBatch* batch =
        engine::ParticleBatch::create(smoke ? smoke->texture() : nullptr, kParticleCapacity);
    if (batch) {
        if (smoke) batch->addChild(smoke);
        addChild(batch);
    }
}

void RkViewLogin::initNodes() {
    _userNameField = dynamic_cast<engine::ui::TextField*>(findInChildByName("txtInputUsername"));
    _passwordField = dynamic_cast<engine::ui::TextField*>(findInChildByName("txtInputPassword"));
    if (!_userNameField || !_passwordField) engine::log("don't find ##var\r");

    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // When nothing usable was stored, unprotect gives no value and the password becomes empty.
    const std::string password =
        passwordVault().unprotect(store.getString(kPasswordKey)).value_or(std::string());
    if (_userNameField) _userNameField->setString(store.getString(kUserNameKey));
    if (_passwordField) _passwordField->setString(password);
    // There is no separate setting for the check box: it starts ticked exactly when a stored
    // password could be read back.
    _savePassword = !password.empty();
    if (auto* box = dynamic_cast<engine::ui::CheckBox*>(findInChildByName("cbxSavePwd"))) {
        box->setSelected(_savePassword);
    }

    auto* heads = dynamic_cast<engine::ui::ScrollView*>(findInChildByName("svHeader"));
    if (!heads) {
        engine::log("don't find ##var\r");
        return;
    }
    // The first head that could be created, which need not be number 1.
    RkWidgetLoginHeader* first = nullptr;
    for (int id = 1; id <= kHeadCount; ++id) {
        RkWidgetLoginHeader* head = RkWidgetLoginHeader::create();
        if (!head) continue;
        // Set before loadJsonWithUI, so the head already knows its number while its layout loads.
        head->headId.set(id);
        // Named like list cells, so that scripts and the tutorial can point at
        // one head.
        head->setName(RkString::FormatString("header_%d", id));
        head->selectEvent.addEvent(this, &RkViewLogin::onSelectHeaderEvent);
        head->loadJsonWithUI();
        // Heads stand 100 apart, from x = 0 for head 1 to x = 400 for head 5.
        head->setPosition(100.f * static_cast<float>(id - 1), 50.f);
        heads->addChild(head);
        if (!first) first = head;
    }
    // Starts with a head already chosen by imitating a tap on it. This has to follow the
    // selectEvent subscription in the loop, or onSelectHeaderEvent would miss it.
    if (first) first->onClickEvent(first, engine::ui::TouchEventType::Ended);
}

void RkViewLogin::bindEvent() {
    using engine::Ref;
    using engine::ui::TouchEventType;
    bindButton("btnLogin", [this](Ref* s, TouchEventType t) { onClickLoginEvent(s, t); });
    bindButton("btnRegister", [this](Ref* s, TouchEventType t) { onClickRegitEvent(s, t); });
    bindButton("btnResetNickname",
               [this](Ref* s, TouchEventType t) { onClickResetNicknameEvent(s, t); });
    bindButton("btnRegetNickname",
               [this](Ref* s, TouchEventType t) { onClickRegetNicknameEvent(s, t); });
    auto* box = dynamic_cast<engine::ui::CheckBox*>(findInChildByName("cbxSavePwd"));
    if (!box) {
        engine::log("don't find ##var\r");
        return;
    }
    // Nothing else is bound after the check box, which is why the missing one above can simply
    // return.
    box->setTouchEnabled(true);
    box->addEventListener(
        [this](Ref* s, engine::ui::CheckBoxEventType t) { onClickCheckboxSavePwdEvent(s, t); });
}

engine::Timeline* RkViewLogin::timeline() {
    // Made on first use: a registration reply may come before the opening
    // animation starts, and both clips must play on the one timeline.
    if (!_timeline) {
        // The clips "open" and "next" come from the same file as the layout, hence the layout's
        // name.
        _timeline = engine::Timeline::create(getJsonName().getString());
        runAction(_timeline);
    }
    return _timeline;
}

void RkViewLogin::playOnce(float /*seconds*/) {
    engine::Timeline* t = timeline();
    // Once the nickname page is in, replaying "open" would bring the login
    // page back over it.
    if (!_onNicknamePage) t->play("open", false);
}

// A field missing from the layout reads as empty text, so callers need no null check.
std::string RkViewLogin::fieldText(engine::ui::TextField* field) const {
    return field ? field->getString() : std::string();
}

bool RkViewLogin::check() const {
    return RkUtility::isUserNameValid(fieldText(_userNameField)) &&
           RkUtility::isPasswordValid(fieldText(_passwordField));
}

void RkViewLogin::onClickLoginEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    login();
}

void RkViewLogin::onClickRegitEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    regit();
}

void RkViewLogin::login() {
    if (!check()) {
        RkScreenReply::showNotice(kFormatFailureKey, true);
        return;
    }
    // Passes on the MD5 digest and not the typed text. sendAccount keeps the same digest for the
    // chat login.
    netLogin(fieldText(_userNameField), RkMD5(fieldText(_passwordField)).toString());
}

void RkViewLogin::regit() {
    if (!check()) {
        RkScreenReply::showNotice(kFormatFailureKey, true);
        return;
    }
    netRegit(fieldText(_userNameField), RkMD5(fieldText(_passwordField)).toString());
}

std::string RkViewLogin::accountBody(int type, const std::string& userName,
                                     const std::string& passwordHash, long now) {
    // The signature is the MD5 of type, name, hash and time joined without separators: type 1,
    // name bob, hash ab and time 100 would sign "1bobab100". It covers the plain values, while the
    // body below carries them encoded for the form.
    const std::string sign = RkMD5(RkString::FormatString("%d%s%s%ld", type, userName.c_str(),
                                                          passwordHash.c_str(), now))
                                 .toString();
    auto enc = [](const std::string& v) { return RkBattleHttpData::encodeFormValue(v); };
    std::string body =
        "type=" + std::to_string(type) + "&id=" + enc(userName) + "&pwd=" + enc(passwordHash);
    // Registration sends name and code empty, placed between pwd and time; the nickname follows
    // later in a request of its own.
    if (type == kRegisterType) body += "&name=&code=";
    // The time must be the very value used in the signature, so it is passed in once and not read
    // again here.
    return body + "&time=" + std::to_string(now) + "&sign=" + enc(sign);
}

void RkViewLogin::sendAccount(int type, const std::string& url, const std::string& userName,
                              const std::string& passwordHash) {
    // Each attempt overwrites the hash, so a good reply uses the one from the latest request.
    _passwordHash = passwordHash;
    RkNetWorkScene* scene = RkNetWorkScene::getNetWorkScene();
    if (!scene) {
        engine::log("login view: no network scene to send %d", type);
        return;
    }
    scene->SendMsg(
        url, accountBody(type, userName, passwordHash, static_cast<long>(engine::os::now())), "");
    // Shown only once the request is out. Without a scene the method has already returned, so no
    // waiting cover is left up with no reply to close it.
    RkViewWaiting::showWaiting();
}

void RkViewLogin::netLogin(const std::string& userName, const std::string& passwordHash) {
    sendAccount(kLoginType, RkBattleHttpData::getHttpData()->getLoginUrl(), userName, passwordHash);
}

void RkViewLogin::netRegit(const std::string& userName, const std::string& passwordHash) {
    sendAccount(kRegisterType, RkBattleHttpData::getHttpData()->getRegisterUrl(), userName,
                passwordHash);
}

void RkViewLogin::onNetCallEvent(engine::Ref* event) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply) return;
    // Closed for every readable reply, before the type is looked at, so failed requests lift the
    // cover too.
    RkViewWaiting::closeWaiting();
    const rapidjson::Document& doc = *reply;
    // The two account handlers take the event and fetch the reply from it again; the nickname
    // handlers take the document itself.
    switch (RkNetWorkScene::getReplyType(doc)) {
        case kLoginType:
            onNetCallLoginEvent(event);
            break;
        case kRegisterType:
            onNetCallRegitEvent(event);
            break;
        case kSetNicknameType:
            onNetCallResetNicknameEvent(doc);
            break;
        case kRandomNicknameType:
            onNetCallRegetNicknameEvent(doc);
            break;
        default:
            break;
    }
}

// Gives true only when the player file is saved and loaded and the session values are set. Both
// callers stop on false, so nobody moves on with half an account.
bool RkViewLogin::applyAccountReply(const rapidjson::Document& reply) {
    // Account replies carry their code at the top level, whereas the nickname replies carry it
    // inside their value.
    if (RkNetWorkScene::getReplyCode(reply) == 0) return false;
    auto value = reply.FindMember("value");
    const std::string id =
        value != reply.MemberEnd() ? RkNetWorkScene::getReplyText(value->value, "id") : "";
    const std::string sign =
        value != reply.MemberEnd() ? RkNetWorkScene::getReplyText(value->value, "sign") : "";
    // Checked before anything is written, so a reply without an id or a sign leaves the existing
    // player file alone.
    if (id.empty() || sign.empty()) {
        engine::log("login view: the account reply carries no usable record");
        RkScreenReply::showNotice(kBrokenReplyKey, true);
        return false;
    }
    // The player file builder takes its document over; other subscribers of
    // this reply still read the original.
    rapidjson::Document copy;
    // A deep copy into the new document's own allocator, so it shares no memory with the reply.
    copy.CopyFrom(reply, copy.GetAllocator());
    RkDownloadUserData file;
    file.parse(copy);
    std::string cause;
    if (!file.save(&cause)) {
        // Not the network's fault: the player is told what keeps the file
        // from being written.
        const std::string text = RkConfigData::getRkConfigData()->getString(kUserFileFailureKey);
        // The cause goes in brackets behind the configured text, as in "text (cause)", or stands
        // alone when that text is empty. The false marks a finished text, where the other notices
        // here pass a message key with true.
        RkScreenReply::showNotice(text.empty() ? cause : text + " (" + cause + ")", false);
        return false;
    }
    // Must follow the save, because it loads the player file that has just been written.
    RkUserData* user = RkUserData::loadAfterLogin();
    if (!user || !user->getUserElement()) {
        engine::log("login view: the player file from the reply cannot be loaded");
        RkScreenReply::showNotice(kBrokenReplyKey, true);
        return false;
    }
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    // Set only after the record has loaded, so a failed reply leaves the previous id and sign in
    // place.
    http->setUserId(id);
    http->setSignValue(sign);
    // The id from the reply is stored, not the typed name, and initNodes puts it into the name
    // field next time.
    engine::KeyValueStore::getInstance().setString(kUserNameKey, id);
    RkGameSceneBase::setCanLoadXML(true);
    return true;
}

void RkViewLogin::onNetCallLoginEvent(engine::Ref* event) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply || !applyAccountReply(*reply)) return;
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    // Relies on applyAccountReply for the user id and nickname, and on sendAccount for the hash.
    RkJniHelper::getHelper()->loginChatServer(
        http->getUserId(), RkUserData::getRkUserData()->nickname.getString(), _passwordHash);
    goHome();
}

void RkViewLogin::onNetCallRegitEvent(engine::Ref* event) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply || !applyAccountReply(*reply)) return;
    // Offers the nickname from the new player record as a first suggestion, which the player can
    // change or replace with a random one.
    if (auto* name = dynamic_cast<engine::ui::TextField*>(findInChildByName("txtInputName"))) {
        name->setString(RkUserData::getRkUserData()->nickname.getString());
    }
    // Set before the clip starts: if the reply beats the 0.8 second delay, playOnce is still to
    // come and must find the flag.
    _onNicknamePage = true;
    timeline()->play("next", false);
}

void RkViewLogin::onClickRegetNicknameEvent(engine::Ref* /*sender*/,
                                            engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    regetNickname();
}

void RkViewLogin::regetNickname() {
    RkNetWorkScene::sendGameMessage(RkJsonData(), kRandomNicknameType);
}

void RkViewLogin::onNetCallRegetNicknameEvent(const rapidjson::Document& reply) {
    rapidjson::Document value;
    // An unreadable or refused reply leaves the name already in the field as it is.
    if (!RkNetWorkScene::getReplyValue(reply, value) || RkNetWorkScene::getReplyCode(value) == 0)
        return;
    if (auto* name = dynamic_cast<engine::ui::TextField*>(findInChildByName("txtInputName"))) {
        name->setString(RkNetWorkScene::getReplyText(value, "Name"));
    }
}

void RkViewLogin::onClickResetNicknameEvent(engine::Ref* /*sender*/,
                                            engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    resetNickname();
}

void RkViewLogin::resetNickname() {
    auto* field = dynamic_cast<engine::ui::TextField*>(findInChildByName("txtInputName"));
    const std::string nickname = fieldText(field);
    // The app's Java part refuses some names; such a name is dropped silently.
    if (RkJniHelper::getHelper()->matchesString(nickname)) return;
    // Without a chosen head the first one is used. Head 3 is sent as "3.png".
    const int head = _selectedHeader ? _selectedHeader->headId.get() : 1;
    RkJsonData json;
    json.add("name", nickname);
    json.add("icon", RkString::FormatString("%d.png", head));
    // The nickname enters the record before the server answers, because
    // onNetCallResetNicknameEvent reads it from there to create the chat account. Without a record
    // only the request carries it.
    if (RkUserData* user = RkUserData::peekRkUserData()) {
        user->nickname.set(RkStringStruct(nickname));
    }
    RkNetWorkScene::sendGameMessage(json, kSetNicknameType);
}

void RkViewLogin::onNetCallResetNicknameEvent(const rapidjson::Document& reply) {
    rapidjson::Document value;
    if (!RkNetWorkScene::getReplyValue(reply, value)) {
        RkScreenReply::showNotice(kBrokenReplyKey, true);
        return;
    }
    if (RkNetWorkScene::getReplyCode(value) == 0) {
        RkScreenReply::showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
        return;
    }
    RkBattleHttpData* http = RkBattleHttpData::getHttpData();
    // The nickname is the one resetNickname put into the record, and the hash is still the one
    // from the registration request.
    RkJniHelper::getHelper()->createChatAccountOnServer(
        http->getUserId(), RkUserData::getRkUserData()->nickname.getString(), _passwordHash);
    goHome();
}

void RkViewLogin::onClickCheckboxSavePwdEvent(engine::Ref* /*sender*/,
                                              engine::ui::CheckBoxEventType type) {
    if (type == engine::ui::CheckBoxEventType::Selected) {
        _savePassword = true;
    } else if (type == engine::ui::CheckBoxEventType::Unselected) {
        // Only the flag changes here; what is stored stays untouched until goHome.
        _savePassword = false;
    }
}

void RkViewLogin::onSelectHeaderEvent(engine::Ref* event) {
    auto* selected = dynamic_cast<RkAutoDataEvent<RkWidgetLoginHeader*>*>(event);
    if (!selected || !selected->getValue()) return;
    // Only one head may be marked, so the old one is reset. Tapping the chosen head again must not
    // reset it, as it remains the choice.
    if (_selectedHeader && _selectedHeader != selected->getValue()) {
        _selectedHeader->resetSelect(false);
    }
    _selectedHeader = selected->getValue();
}

void RkViewLogin::goHome() {
    // A second good reply (a nickname sent twice) must not start a second
    // scene change.
    if (_leaving) return;
    _leaving = true;
    // The password is taken from the field as it stands now. With the box unticked an empty text
    // is stored, which overwrites a password remembered earlier.
    const std::string stored =
        _savePassword ? passwordVault().protect(fieldText(_passwordField)) : std::string();
    engine::KeyValueStore::getInstance().setString(kPasswordKey, stored);
    // Comes last, after the stored password is up to date, since the change of scene ends this
    // view's work.
    RkGameSceneBase::changeScene(RkHomeScene::create());
}
