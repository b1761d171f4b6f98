#pragma once

#include <string>

#include "Classes/Utility/RkUtility.h"
#include "Classes/Utility/RkVectorDataTemplate.h"

// Lookups over the rows of the player's lists, shared by the store and the
// records that keep lists of their own (learned skills, the line-up).
namespace RkUserRows {

// The first row whose bound `name` begins with wanted; an empty wanted
// therefore finds the first row.
template <class T>
T* byNamePrefix(const RkVectorDataTemplate<T>& list, const std::string& wanted) {
    for (T* row : list.getRows()) {
        if (RkUtility::stringStartWith(row->name.getString(), wanted)) return row;
    }
    return nullptr;
}

// The first row holding the deployment id.
template <class T>
T* byTempId(const RkVectorDataTemplate<T>& list, int tempId) {
    for (T* row : list.getRows()) {
        if (row->tempId == tempId) return row;
    }
    return nullptr;
}

template <class T>
bool holdsTempId(const RkVectorDataTemplate<T>& list, int tempId) {
    return byTempId(list, tempId) != nullptr;
}

// Whether row is still one of the list's rows (a row taken out is gone).
template <class T>
bool holds(const RkVectorDataTemplate<T>& list, const T* row) {
    for (const T* held : list.getRows()) {
        if (held == row) return true;
    }
    return false;
}

}  // namespace RkUserRows
