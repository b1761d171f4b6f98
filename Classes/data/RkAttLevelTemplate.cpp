/*
 * Turns a figure into a badge level by walking a table in row order. The two public lookups share
 * one walk and differ only in the comparison they hand it.
 */
#include "Classes/data/RkAttLevelTemplate.h"

bool RkAttLevelTemplate::init() {
    level.bind(getXmlRoot(), "level");
    value.bind(getXmlRoot(), "value");
    return true;
}

namespace {

template <class Qualifies>
int walk(const RkVectorDataTemplate<RkAttLevelTemplate>& rows, Qualifies qualifies) {
    if (rows.empty()) return 1;
    for (RkAttLevelTemplate* row : rows.getRows()) {
        if (qualifies(row->value.get())) return row->level.get();
    }
    // No row fitted, so the level is one past the last. With values 10 and 20 for levels 1 and 2,
    // levelReaching gives 1 for 10, 2 for 15 and 3 for 25.
    return rows.getRows().back()->level.get() + 1;
}

}  // namespace

int RkAttLevelTemplate::levelReaching(const RkVectorDataTemplate<RkAttLevelTemplate>& rows,
                                      float figure) {
    return walk(rows, [figure](float value) { return value >= figure; });
}

int RkAttLevelTemplate::levelAtMost(const RkVectorDataTemplate<RkAttLevelTemplate>& rows,
                                    float figure) {
    return walk(rows, [figure](float value) { return value <= figure; });
}
