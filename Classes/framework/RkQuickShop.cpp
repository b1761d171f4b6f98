/*
 * Records each request for missing resources, then hands it to the registered opener or, without
 * one, writes it to the log.
 */
#include "Classes/framework/RkQuickShop.h"

#include <string>

#include "engine/Log.h"

namespace {

// Built on first use, so an opener can be registered even from another file's static initialiser.
RkQuickShop::Opener& opener() {
    static RkQuickShop::Opener s_opener;
    return s_opener;
}

std::vector<std::vector<int>>& recorded() {
    static std::vector<std::vector<int>> s_calls;
    return s_calls;
}

}  // namespace

void RkQuickShop::setOpener(Opener newOpener) {
    opener() = std::move(newOpener);
}

void RkQuickShop::show(const std::vector<int>& missingTypes) {
    recorded().push_back(missingTypes);
    if (opener()) {
        opener()(missingTypes);
        return;
    }
    // Types 3 and 5 give "3,5"; an empty list gives empty text.
    std::string codes;
    for (int type : missingTypes) {
        if (!codes.empty()) codes += ",";
        codes += std::to_string(type);
    }
    engine::log("quick shop: missing %s (no shop registered)", codes.c_str());
}

const std::vector<std::vector<int>>& RkQuickShop::calls() {
    return recorded();
}

void RkQuickShop::reset() {
    opener() = nullptr;
    recorded().clear();
}
