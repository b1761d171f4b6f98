#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"

// One scenery tree of a map.
class RkBattleTree : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<RkStringStruct> img;
    RkDataPropertyTemplate<RkStringStruct> shadeImg;
    RkDataPropertyTemplate<int> x;
    RkDataPropertyTemplate<int> y;
    RkDataPropertyTemplate<int> bgx;
    RkDataPropertyTemplate<int> bgy;
};

// The scenery of one map, "mapWidget/<map>.xml"; made with each battle.
class RkBattleTreeData : public RkDataBase {
public:
    // Loads and binds the map's trees; a map name that is not a bare file
    // name is refused (logged) and gives an empty table. The caller owns
    // the result.
    static RkBattleTreeData* create(const std::string& mapName);

    bool init() override;

    const RkVectorDataTemplate<RkBattleTree>& getTrees() const { return _trees; }

private:
    RkVectorDataTemplate<RkBattleTree> _trees;
};
