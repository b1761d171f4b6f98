/*
 * Loads the scenery trees of one map from a file chosen by the map's name, checking that name
 * before it becomes part of a path.
 */
#include "Classes/data/RkBattleTreeData.h"

#include "Classes/data/RkDataLookup.h"
#include "Classes/data/RkDataTableInstance.h"
#include "engine/Log.h"

bool RkBattleTree::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    img.bind(e, "img");
    shadeImg.bind(e, "shadeImg");
    x.bind(e, "x");
    y.bind(e, "y");
    bgx.bind(e, "bgx");
    bgy.bind(e, "bgy");
    return true;
}

RkBattleTreeData* RkBattleTreeData::create(const std::string& mapName) {
    RkBattleTreeData* data = new RkBattleTreeData();
    if (!RkDataLookup::isBareFileName(mapName)) {
        engine::log("map name refused: %s", mapName.c_str());
        // A refused name still returns an object, not null, so the caller has one to release
        // either way.
        return data;
    }
    RkDataTableInstance<RkBattleTreeData>::load(data, "mapWidget/" + mapName + ".xml");
    return data;
}

bool RkBattleTreeData::init() {
    _trees.loadChilds(getXmlRoot());
    return true;
}
