#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "Classes/data/RkAIData.h"
#include "Classes/data/RkAnimationData.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkBattleData.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkInstructorData.h"
#include "Classes/data/RkMeritData.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkPvpBattleData.h"
#include "Classes/data/RkShopData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkSoldierData.h"
#include "Classes/data/RkSuperData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserLevelConfigData.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TempDir.h"

// The engine's asset root and writable directory pointed at a scratch
// directory for as long as the object lives, with every data table and the
// player store dropped on entry and on exit, so no test or benchmark reads
// another's files. The asset root is the scratch directory itself (tests
// write the few small files they need) or, for benchmarks over the shipped
// data set, a given directory; the writable directory is always an empty
// "writable/" inside the scratch directory, so no synced copy is found.
//
// Header-only because the benchmarks include it too and link no test
// library.
class RkTestAssetRoot {
public:
    explicit RkTestAssetRoot(const std::string& label, const std::string& assetRoot = "")
        : _dir(label) {
        auto& files = engine::FileUtils::getInstance();
        _oldAssetRoot = files.getAssetRoot();
        _oldWritable = files.getWritablePath();
        std::error_code ignored;
        std::filesystem::create_directories(root() + "xml", ignored);
        std::filesystem::create_directories(writable(), ignored);
        files.setAssetRoot(assetRoot.empty() ? _dir.path() : assetRoot);
        files.setWritablePath(writable());
        engine::LogCapture::setEchoToStdout(false);
        engine::LogCapture::clear();
        destroyTables();
    }

    ~RkTestAssetRoot() { release(); }

    // Drops the tables, gives the engine its previous directories back and
    // removes the scratch directory; true when it is gone. Runs once, on
    // destruction at the latest.
    bool release() {
        if (!_released) {
            _released = true;
            destroyTables();
            auto& files = engine::FileUtils::getInstance();
            files.setAssetRoot(_oldAssetRoot);
            files.setWritablePath(_oldWritable);
        }
        return _dir.remove();
    }

    RkTestAssetRoot(const RkTestAssetRoot&) = delete;
    RkTestAssetRoot& operator=(const RkTestAssetRoot&) = delete;

    bool ok() const { return _dir.ok(); }
    // The scratch directory, ending in '/'.
    const std::string& root() const { return _dir.path(); }
    std::string writable() const { return root() + "writable/"; }

    // Text at a path under the scratch directory ("xml/weapon.xml"), folders
    // made on the way; returns the full path, empty when it was not written.
    std::string writeAsset(const std::string& relative, const std::string& text) const {
        return _dir.write(relative, text) ? root() + relative : std::string();
    }
    std::string writeWritable(const std::string& name, const std::string& text) const {
        return writeAsset("writable/" + name, text);
    }
    std::string readWritable(const std::string& name) const {
        return _dir.read("writable/" + name);
    }

    // Wraps rows in a data file: <data version="1"> body </data>.
    static std::string file(const std::string& body) {
        return "<?xml version=\"1.0\"?>\n<data version=\"1\">\n" + body + "\n</data>\n";
    }

    // The player store and every fixed table; tables that hold rows of
    // other tables go first.
    static void destroyTables() {
        RkUserData::destroyRkUserData();
        RkBattleData::destroyRkBattleData();
        RkPvpBattleData::destroyRkPvpBattleData();
        RkShopData::destroyRkShopData();
        RkSoldierData::destroyRkSoldierData();
        RkSuperData::destroyRkSuperData();
        RkArmamentData::destroyRkArmamentData();
        RkSkillData::destroyRkSkillData();
        RkInstructorData::destroyRkInstructorData();
        RkAIData::destroyRkAIData();
        RkAnimationData::destroyRkAnimationData();
        RkBuildingData::destroyRkBuildingData();
        RkModuelData::destroyRkModuelData();
        RkMeritData::destroyRkMeritData();
        RkUserLevelConfigData::destroyRkUserLevelConfigData();
        RkConfigData::destroyRkConfigData();
    }

private:
    engine::TempDir _dir;
    std::string _oldAssetRoot;
    std::string _oldWritable;
    bool _released = false;
};
