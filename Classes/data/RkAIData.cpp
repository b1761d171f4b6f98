/*
 * Loads AI rows from two sections of one XML file into two lists and finds a row by its number.
 * Each row ties its fields to the attributes of its own element.
 */
#include "Classes/data/RkAIData.h"

bool RkAITemplate::init() {
    tinyxml2::XMLElement* e = getXmlRoot();
    name.bind(e, "name");
    range.bind(e, "range");
    hearing_range.bind(e, "hearing_range");
    att_rate.bind(e, "att_rate");
    scan_rate.bind(e, "scan_rate");
    follow_range.bind(e, "follow_range");
    angle.bind(e, "angle");
    fear_rate.bind(e, "fear_rate");
    defer.bind(e, "defer");
    move.bind(e, "move");
    waiting.bind(e, "waiting");
    tail_after_rate.bind(e, "tail_after_rate");
    tail_after_range.bind(e, "tail_after_range");
    run_away_rate.bind(e, "run_away_rate");
    run_away_range.bind(e, "run_away_range");
    return true;
}

RkAIData::RkAIData() {
    setFilePath(RkString("xml/ai.xml"));
}

bool RkAIData::init() {
    _cAI.loadChilds(findChildByTag("c_ai"));
    _mAI.loadChilds(findChildByTag("m_ai"));
    return true;
}

RkAITemplate* RkAIData::getAI(int id) const {
    // The id alone picks the list and the other is not tried, so a row 20000 placed under "c_ai"
    // is not found here.
    const RkVectorDataTemplate<RkAITemplate>& rows = id > 19999 ? _mAI : _cAI;
    return rows.getByAttNameAndValue("name", id);
}
