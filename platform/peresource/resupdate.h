#pragma once
// Rewriting the resources of a PE32 or PE32+ module: the new resource set replaces the module's
// resource section. The section is rebuilt in place when it is the module's last section, otherwise
// a new last section takes it (the old one stays as unused bytes). Overlay data after the sections is
// kept, the checksum is recomputed when the module had one, and an Authenticode signature is dropped
// (it would no longer match) with a message in the Log. The file is written to a temporary file beside
// the target and renamed over it only when everything succeeded.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fileflush.h"
#include "platform/peresource/peimage.h"

namespace peres {

struct ResKey {
    ResName type;
    ResName name;
    LANGID language = 0;
};
// The order of the resource directory; texts that differ only in case are the same resource.
struct ResKeyLess {
    bool operator()(const ResKey& a, const ResKey& b) const;
};
using ResourceSet = std::map<ResKey, std::vector<std::uint8_t>, ResKeyLess>;

// Builds the bytes of `image` (read whole) with its resources replaced by `resources`. False with `error`
// when the module cannot take the new section; `signatureDropped` tells whether a signature was removed.
bool BuildModuleWithResources(const CPeImage& image, const ResourceSet& resources,
                              std::vector<std::uint8_t>& out, bool& signatureDropped, std::string& error);

// One pending update of a module's resources (BeginUpdateResource ... EndUpdateResource).
class CResourceUpdate {
public:
    // Reads the module; with deleteExisting the new set starts empty. Null with `error` when the module
    // cannot be read or one of its resources' data lies outside the file (it could not be kept).
    static std::unique_ptr<CResourceUpdate> Begin(const std::string& path, bool deleteExisting,
                                                  std::string& error);

    // Adds or replaces one resource; with `remove` deletes it (no fault when it does not exist).
    void Update(const ResName& type, const ResName& name, LANGID language, std::vector<std::uint8_t> data);
    void Remove(const ResName& type, const ResName& name, LANGID language);
    const ResourceSet& Resources() const { return m_resources; }

    // Writes the module. False with `error` when it could not be written: the file is then unchanged.
    bool Commit(std::string& error);
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::unique_ptr<CPeImage> m_image;
    ResourceSet m_resources;
};

// Writes bytes to `path` through a temporary file in the same folder renamed over it, keeping the
// permissions of an existing target; the file and its folder are flushed to the disk unless `flush`
// says it is not needed. False with `error`; the target is unchanged then.
bool ReplaceFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           std::string& error, FileFlush flush = FileFlush::ToDisk);

} // namespace peres
