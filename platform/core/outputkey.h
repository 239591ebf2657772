#pragma once
// What an output row leads back to when the user activates it: a small value that the output bar copies
// and hands back unchanged. The model's resource key extends it with its kinds and constructors; the
// platform only carries the fields.
#include <cstdint>
#include <string>

struct COutputKey {
    std::int32_t KeyNumber = 0;
    std::int32_t KeyItem = 0;
    std::int32_t KeyType = 0;
    std::uint32_t KeyFlags = 0;
    std::string KeyName;
    std::uint32_t KeyWord1 = 0;
    std::uint32_t KeyWord2 = 0;
    std::uint32_t KeyWord3 = 0;

    friend bool operator==(const COutputKey&, const COutputKey&) = default;
};
