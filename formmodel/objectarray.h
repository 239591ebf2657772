#pragma once
// An array that owns objects of the form-object family and forwards notifications to each of them.
// Entries may be null; every operation skips them.
#include <cstddef>
#include <memory>
#include <vector>

#include "formmodel/hyperbaseob.h"

class CObjectArray {
public:
    CObjectArray() = default;
    CObjectArray(const CObjectArray&) = delete;
    CObjectArray& operator=(const CObjectArray&) = delete;
    virtual ~CObjectArray() { DeleteAll(); }

    std::size_t GetSize() const { return m_elements.size(); }
    CHyperVBPSOb* GetAt(std::size_t index) const { return m_elements.at(index).get(); }
    void Add(std::unique_ptr<CHyperVBPSOb> element) { m_elements.push_back(std::move(element)); }

    // Deletes every element, then empties the array.
    virtual void DeleteAll() { m_elements.clear(); }
    // OnPropertyChanged(arg) on every element; returns the number of elements called.
    virtual int NotifyAll(LONG arg);
    // UpdateObject(2, FALSE) on every element; returns the number of elements called.
    virtual int UpdateAll();

private:
    std::vector<std::unique_ptr<CHyperVBPSOb>> m_elements;
};
