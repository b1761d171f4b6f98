#pragma once

#include <algorithm>
#include <vector>

// The world's lists hold each entry once at most; these find and drop one.
namespace RkWorldLists {

template <class T, class U>
bool contains(const std::vector<T>& list, const U& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Drops the first entry equal to item; false when there was none.
template <class T, class U>
bool removeFirst(std::vector<T>& list, const U& item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

}  // namespace RkWorldLists
