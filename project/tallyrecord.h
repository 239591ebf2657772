#pragma once
// CTallyRecord: one row of the complexity tally of the statistics (a file, or the project's total).
#include <cstdint>
#include <string>

class CTallyRecord {
public:
    virtual ~CTallyRecord() = default;
    // Adds every counter of `other` to the same counter of this record; the name stays.
    void Add(const CTallyRecord& other);

    std::string Name; // the file the row counts
    std::int32_t DialogsSimple = 0;
    std::int32_t DialogsMedium = 0;
    std::int32_t DialogsComplex = 0;
    std::int32_t MenusSimple = 0;
    std::int32_t MenusMedium = 0;
    std::int32_t MenusComplex = 0;
    std::int32_t Strings1 = 0;
    std::int32_t Strings2 = 0;
};
