#pragma once

#include <string>

#include "Classes/Utility/RkVectorDataTemplate.h"

namespace RkDataLookup {

// The name rule of the unit, weapon and skill tables: the first row whose
// "name" begins with the searched name. An empty name finds nothing,
// because a comparison over zero characters would match the first row.
template <class T>
T* byNamePrefix(const RkVectorDataTemplate<T>& rows, const std::string& name) {
    if (name.empty()) return nullptr;
    return rows.getByAttNameAndValue("name", name);
}

// A map or tile name that can only name a file in its own folder: letters,
// digits, '_' and '-', nothing else (no '/', '\' or "..").
inline bool isBareFileName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace RkDataLookup
