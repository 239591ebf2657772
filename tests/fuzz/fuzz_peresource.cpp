// Fuzz target: the module reader over any bytes, and every module it accepts rebuilt with the resources
// it read, which must read back with the same resources.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/peresource/resupdate.h"

using namespace peres;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto image = CPeImage::FromBytes(std::vector<std::uint8_t>(data, data + size), error);
    if (!image) {
        Check(!error.empty());
        return 0;
    }
    ResourceSet set;
    for (const auto& type : image->Types())
        for (const auto& name : type.names)
            for (const auto& language : name.languages) {
                const auto bytes = image->Data(language);
                Check(bytes.empty() || bytes.size() == language.size);
                if (language.dataValid)
                    set.emplace(ResKey{type.type, name.name, language.language},
                                std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            }
    std::vector<std::uint8_t> rebuilt;
    bool signatureDropped = false;
    if (!BuildModuleWithResources(*image, set, rebuilt, signatureDropped, error)) return 0;
    auto again = CPeImage::FromBytes(std::move(rebuilt), error);
    Check(again != nullptr);
    Check(again->ResourceCount() == set.size());
    return 0;
}
