#pragma once
// The tail that the form objects and the view object store alike: the tag text, a presence byte (1),
// the double-click and the three mouse event records, and an end byte (0).
#include <array>
#include <memory>
#include <string>

#include "formmodel/equationvalue.h"

using MouseEventRecords = std::array<CEquationValue*, 4>; // double-click, down, move, up

void WriteTagAndMouseEvents(CArchive& archive, const std::string& tagText, const MouseEventRecords& records);
// The records are read only when the presence byte is not 0.
void ReadTagAndMouseEvents(CArchive& archive, std::string& tagText, const MouseEventRecords& records);

// A new object of the same run-time class as `object`, with `object` copied into it (`CopyFrom`); null
// when the class cannot be made or is not a T. The caller owns it.
template <typename T> T* CloneByClass(const T& object) {
    std::unique_ptr<CObject> made(object.GetRuntimeClass()->CreateObject());
    auto* clone = dynamic_cast<T*>(made.get());
    if (!clone) return nullptr;
    made.release();
    clone->CopyFrom(object);
    return clone;
}
