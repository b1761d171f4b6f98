#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/framework/RkNetWorkScene.h"

class RkUILayout;

// One entry of the server's data-file list.
struct RkXmlVersion {
    std::string name;
    std::string md5;
    int version = 0;
};

// The first scene: removes the player file of an earlier run, shows the
// logo, then brings the data files up to date one at a time (a tick every
// 0.05 s) and changes to the login scene.
//
// A listed file is downloaded when its local version differs, or when it
// lies in the writable directory and the list gives an md5; a file found
// nowhere locally, or whose name is not a bare file name, is skipped. A
// download is saved only when it parses as XML, and by an atomic replace,
// so a bad download never overwrites a good copy. A refused or unreadable
// reply, or a good one of another message type, never stalls the sync: a
// file keeps its local copy, and a failed list goes on to the login scene
// with the local files.
class RkNormalScene : public RkNetWorkScene {
public:
    // What the scene needs of the logo view: the view (created, not yet
    // loaded) and the event source it raises when its play is over.
    struct Logo {
        RkUILayout* view = nullptr;
        RkEventHandlerBase* playOver = nullptr;
    };
    using LogoCreator = std::function<Logo()>;
    // The logo view registers its creator; without one the sync starts in
    // the first frame.
    static void setLogoCreator(LogoCreator creator);

    static constexpr int kLogoTag = 1000;
    static constexpr int kFileListType = 200001;
    static constexpr int kFileContentType = 200002;

    static RkNormalScene* create();
    RkNormalScene();
    ~RkNormalScene() override;

    void loadScene() override;
    virtual void onNetCallEvent(engine::Ref* event);

    void getVersion(engine::Ref* event);
    void onUpdate(float seconds);
    void compareFile(const RkXmlVersion& entry);
    void toLogin();
    static int getFileVersion(const std::string& path);
    static bool isBareFileName(const std::string& name);

    bool isReady() const { return _ready; }
    int getCount() const { return _count; }
    int getNextIndex() const { return _nextIndex; }

protected:
    void onRequestNotAnswered(const std::string& url) override;

private:
    void onFileList(const rapidjson::Value& value);
    void onFileContent(const rapidjson::Document& reply);
    void startTicking();

    RkEvent* _replySubscription = nullptr;
    std::string _savePath;
    bool _ready = true;
    int _count = 0;
    int _nextIndex = 0;
    std::vector<std::unique_ptr<RkXmlVersion>> _list;
    // The message type of the request out (0: none); a good reply of any
    // other type counts as an unreadable one.
    int _awaitedType = 0;
    bool _leaving = false;
};
