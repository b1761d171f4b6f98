#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataBase.h"
#include "Classes/data/RkDataObjectBase.h"
#include "Classes/data/RkDataTableInstance.h"

// One AI tuning row: ranges, rates and the delay between decisions.
class RkAITemplate : public RkDataObjectBase {
public:
    bool init() override;

    RkDataPropertyTemplate<int> name;
    RkDataPropertyTemplate<int> range;
    RkDataPropertyTemplate<int> hearing_range;
    RkDataPropertyTemplate<int> att_rate;
    RkDataPropertyTemplate<int> scan_rate;
    RkDataPropertyTemplate<int> follow_range;
    RkDataPropertyTemplate<int> angle;
    RkDataPropertyTemplate<int> fear_rate;
    RkDataPropertyTemplate<float> defer;
    RkDataPropertyTemplate<int> move;
    RkDataPropertyTemplate<int> waiting;
    RkDataPropertyTemplate<int> tail_after_rate;
    RkDataPropertyTemplate<int> tail_after_range;
    RkDataPropertyTemplate<int> run_away_rate;
    RkDataPropertyTemplate<int> run_away_range;
};

// "xml/ai.xml": infantry rows ("c_ai", ids up to 19999) and machine rows
// ("m_ai", ids from 20000).
class RkAIData : public RkDataBase {
public:
    static RkAIData* getRkAIData() { return RkDataTableInstance<RkAIData>::get(); }
    static void destroyRkAIData() { RkDataTableInstance<RkAIData>::destroy(); }

    bool init() override;

    // The row whose "name" equals id, from the list that serves the id.
    RkAITemplate* getAI(int id) const;

    const RkVectorDataTemplate<RkAITemplate>& getCAI() const { return _cAI; }
    const RkVectorDataTemplate<RkAITemplate>& getMAI() const { return _mAI; }

private:
    friend class RkDataTableInstance<RkAIData>;
    RkAIData();

    RkVectorDataTemplate<RkAITemplate> _cAI;
    RkVectorDataTemplate<RkAITemplate> _mAI;
};
