/*
 * Walks the array in index order, calls the matching method on the entries that are not null, and
 * counts those calls.
 */
#include "formmodel/objectarray.h"

namespace {
constexpr int kUpdateAllFlag = 2;
}

int CObjectArray::NotifyAll(LONG arg) {
    int count = 0;
    for (auto& element : m_elements)
        if (element) element->OnPropertyChanged(arg), ++count;
    return count;
}

int CObjectArray::UpdateAll() {
    int count = 0;
    for (auto& element : m_elements)
        if (element) element->UpdateObject(kUpdateAllFlag, FALSE), ++count;
    return count;
}
