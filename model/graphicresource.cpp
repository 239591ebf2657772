/*
 * Holds a source and a target image for each graphic resource, loads them when asked for, and
 * moves them between the storage object, script image files, other versions of the resource and
 * the output folder. GetImage is the centre: it fills m_source and m_target lazily, and SaveImage,
 * IsUnchanged, UpdateFrom and WriteImageFile go through it. The type code and m_number together
 * identify the image in the storage calls, so the number has to be right before a write. Locked
 * stops Align, UpdateFrom and Untranslate from replacing the target.
 */
#include "model/graphicresource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/bmp.h"
#include "model/cursor.h"
#include "model/icon.h"
#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/reportwriter.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/update.h"
#include "platform/core/resstrings.h"
#include "platform/peresource/resupdate.h"
#include "resources/stringids.h"

namespace {

// Script paths may use backslashes; forward slashes let the standard library split and open them
// on platforms where a backslash is an ordinary character.
std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// An empty file counts as read and leaves `bytes` empty.
bool ReadWhole(const std::string& path, std::vector<BYTE>& bytes) {
    std::ifstream in(Slashes(path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::vector<std::uint8_t> BytesOf(const CGraphic& image) {
    return std::vector<std::uint8_t>(image.GetData(), image.GetData() + image.GetDataSize());
}

// The path lies inside the folder once both are made canonical.
bool LiesInside(const std::string& path, const std::string& folder) {
    namespace fs = std::filesystem;
    // The canonical form resolves "..", and links in the part that exists, so the output file
    // itself need not exist yet.
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(Slashes(path), ec), ec);
    const fs::path f = fs::weakly_canonical(fs::absolute(Slashes(folder), ec), ec);
    if (ec) return false;
    // Compares whole path components, not characters: /out2/a.bmp does not lie inside /out
    // although the text begins alike.
    auto fi = f.begin(), pi = p.begin();
    for (; fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue; // a trailing separator
        if (pi == p.end() || *fi != *pi) return false;
    }
    // Something must remain after the folder's components, so the folder itself does not count as
    // inside.
    return pi != p.end();
}

// The two paths name one file once made canonical (an existing file is followed through its links).
bool IsSameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path pa = fs::weakly_canonical(fs::absolute(Slashes(a), ec), ec);
    if (ec) return false;
    const fs::path pb = fs::weakly_canonical(fs::absolute(Slashes(b), ec), ec);
    if (ec) return false;
    // The path comparison also covers files that do not exist yet; equivalent adds two names of
    // one existing file, such as hard links, and gives false on an error.
    return pa == pb || fs::equivalent(pa, pb, ec);
}

} // namespace

// m_typeCode is inherited, so it is assigned in the body rather than in the initialiser list.
CGraphicResource::CGraphicResource(int conditional, const CTextPiece& identifier, int typeCode)
    : CResourceObject(conditional, identifier) {
    m_typeCode = typeCode;
}

CGraphicResource::~CGraphicResource() = default;

// Each kind chooses its image class here, which lets the base class load and save bitmaps, cursors
// and icons with the same code.
std::unique_ptr<CGraphic> CBitmapResource::CreateImage(std::vector<BYTE> bytes) const {
    return std::make_unique<CBMP>(std::move(bytes));
}

std::unique_ptr<CGraphic> CCursorResource::CreateImage(std::vector<BYTE> bytes) const {
    return std::make_unique<CCursor>(std::move(bytes));
}

std::unique_ptr<CGraphic> CIconResource::CreateImage(std::vector<BYTE> bytes) const {
    return std::make_unique<CIcon>(std::move(bytes));
}

// Reports only what is already in memory. An image that still waits in the storage object gives an
// empty result, since nothing is loaded here.
std::vector<BYTE> CGraphicResource::GetDataBytes(bool target) const {
    const CGraphic* image = target ? m_target.get() : m_source.get();
    const BYTE* data = image ? image->GetData() : nullptr;
    return data ? std::vector<BYTE>(data, data + image->GetDataSize()) : std::vector<BYTE>();
}

// Replaces the source only; a target already held and the flags stay as they are.
void CGraphicResource::SetSourceData(std::vector<BYTE> bytes) {
    m_source = CreateImage(std::move(bytes));
}

// The image object is not validated here, so a non-null result means only that the file could be
// read.
std::unique_ptr<CGraphic> CGraphicResource::ReadImageFile() const {
    std::vector<BYTE> bytes;
    if (FileName.empty() || !ReadWhole(FileName, bytes)) return nullptr;
    return CreateImage(std::move(bytes));
}

// The source is loaded even when the target is asked for, because the target may have to be cloned
// from it. With a null storage only images in memory are used, and an empty stored record counts
// as none. The returned pointer is good until the resource replaces or drops that image, as Align,
// UpdateFrom and Untranslate can do.
CGraphic* CGraphicResource::GetImage(IProjectStorage* storage, int which) {
    if (!m_source && storage) {
        std::vector<std::uint8_t> bytes;
        if (storage->ReadImageData(m_typeCode, m_number, bytes, Source) && !bytes.empty())
            m_source = CreateImage(std::move(bytes));
    }
    if (which == Source) return m_source.get();
    // A target the storage holds (an image edited before the project was saved) comes first.
    if (!m_target && storage) {
        std::vector<std::uint8_t> bytes;
        if (storage->ReadImageData(m_typeCode, m_number, bytes, Target) && !bytes.empty())
            m_target = CreateImage(std::move(bytes));
    }
    // A target is a copy of the source until it is edited; without a source there is nothing to copy.
    if (!m_target && m_source) m_target = m_source->Clone();
    return m_target.get();
}

// Loads both images if needed. A target that was never edited is a clone of the source and so
// compares equal; without a source the answer is false.
bool CGraphicResource::IsUnchanged(IProjectStorage* storage) {
    CGraphic* source = GetImage(storage, Source);
    CGraphic* target = GetImage(storage, Target);
    return source && target && target->IsSame(*source);
}

// The flags must be settled before the write, because their bits are passed along with the image.
// IsUnchanged also makes sure that m_target is loaded or cloned where possible. Having no storage
// or no target is a success, not a failure.
bool CGraphicResource::SaveImage(IProjectStorage* storage) {
    m_flags.Set(Translated);
    if (IsUnchanged(storage))
        m_flags.Set(SourceEqualsTarget);
    else
        m_flags.Clear(SourceEqualsTarget);
    if (!storage || !m_target) return true;
    const std::vector<std::uint8_t> bytes = BytesOf(*m_target);
    return storage->WriteImageData(m_typeCode, m_flags.GetBits(), m_number, &bytes, Target);
}

// Changes the flag in memory and marks the resource modified; nothing is written to the storage
// here.
void CGraphicResource::SetTranslated(bool on) {
    if (on)
        m_flags.Set(Translated);
    else
        m_flags.Clear(Translated);
    m_modified = true;
}

void CGraphicResource::SetLocked(bool on) {
    if (on)
        m_flags.Set(Locked);
    else
        m_flags.Clear(Locked);
    m_modified = true;
}

void CGraphicResource::SetFinalized(bool on) {
    if (on)
        m_flags.Set(Finalized);
    else
        m_flags.Clear(Finalized);
    m_modified = true;
}

// Takes the image of the translated counterpart as this resource's target. Only a graphic resource
// of the same type code qualifies, and an existing translation gives way only if
// OverwriteTranslations allows it.
void CGraphicResource::Align(CResourceObject& translated, CUpdateList& counts, bool) {
    auto* other = dynamic_cast<CGraphicResource*>(&translated);
    if (!other || other->m_typeCode != m_typeCode) return;
    if (m_flags.Test(Locked)) return;
    if (m_flags.Test(Translated) && !OverwriteTranslations(counts.Context())) return;
    // A module resource gives up its source image by move, so the counterpart is left without one.
    std::unique_ptr<CGraphic> image =
        other->IsFromScript() ? other->ReadImageFile() : std::move(other->m_source);
    if (!image) return; // nothing readable: the translation stays as it is
    m_target = std::move(image);
    SaveImage(counts.Context().Storage());
    m_modified = false;
}

// Runs on the new version and pulls state from the previous one; a new version already Translated
// or Locked is left alone.
void CGraphicResource::UpdateFrom(CResourceObject& previous, CUpdate& update) {
    auto* other = dynamic_cast<CGraphicResource*>(&previous);
    if (!other || m_flags.Test(Translated) || m_flags.Test(Locked)) return;
    IProjectStorage* storage = update.Context().Storage();
    CGraphic* previousSource = other->GetImage(storage, Source);
    std::unique_ptr<CGraphic> fromFile = IsFromScript() ? ReadImageFile() : nullptr;
    // Only borrowed: fromFile or m_source owns the image, and fromFile lives until the end of the
    // method.
    CGraphic* newSource = IsFromScript() ? fromFile.get() : m_source.get();
    // Taken over before the writes below, so that they address the previous version's number.
    m_number = other->m_number;
    const bool same = newSource && previousSource && newSource->IsSame(*previousSource);
    // A Locked previous image carries over even if the source changed. For example, a new source
    // with an unlocked predecessor resets the target, while a Locked predecessor keeps it and only
    // the new source is written.
    const bool carry = same || other->m_flags.Test(Locked);
    if (carry) {
        // The previous version's translated image carries over with its state, whatever that state is:
        // an untranslated image stays untranslated, a Locked one stays Locked with its image.
        m_target = std::move(other->m_target);
        // If the previous target was never loaded, m_target is now null, and a later GetImage can
        // still look it up in the storage under the number taken over.
        m_flags = other->m_flags;
    } else {
        // A new image: the previous translation no longer applies; the image is to be translated again.
        m_target.reset();
        m_flags.Clear(Translated | SourceEqualsTarget | Leveraged);
    }
    if (!same && storage && newSource) {
        const std::vector<std::uint8_t> bytes = BytesOf(*newSource);
        storage->WriteImageData(m_typeCode, m_flags.GetBits(), m_number, &bytes, Source);
    }
    if (!carry && storage) storage->WriteImageData(m_typeCode, m_flags.GetBits(), m_number, nullptr, Target);
    // Comes last, when number and flags have their final values.
    if (storage) storage->WriteResource(*this);
}

// The flag answers first without touching the storage. A target in memory without the flag does
// not count, and a negative number is not looked up.
bool CGraphicResource::HasTranslation(IProjectStorage* storage) {
    if (GetFlags().Test(Translated)) return true;
    if (GetTargetImage() || !storage || GetNumber() < 0) return false;
    std::vector<std::uint8_t> bytes;
    if (!storage->ReadImageData(GetTypeCode(), GetNumber(), bytes, Target) || bytes.empty()) return false;
    const CGraphic* source = GetImage(storage, Source);
    // Stored bytes that merely repeat the source are no translation. With no source to compare
    // against, their presence is enough. The size test must precede std::equal, which reads as
    // many source bytes as were stored.
    return !source || !source->GetData() || source->GetDataSize() != bytes.size() ||
           !std::equal(bytes.begin(), bytes.end(), source->GetData());
}

void CGraphicResource::Untranslate(const CRunContext& run) {
    if (m_flags.Test(Locked)) return;
    // Pointers obtained earlier for the target become invalid here.
    m_target.reset();
    if (IProjectStorage* storage = run.Storage()) {
        m_flags.Set(Untranslated);
        storage->WriteImageData(m_typeCode, m_flags.GetBits(), m_number, nullptr, Target);
    }
}

// The checks run before the first change on disk, so a refused path leaves no new folder behind.
bool CGraphicResource::WriteImageFile(const CRunContext& run, IProjectStorage* storage,
                                      const std::string& sourceBase, const std::string& outputBase) {
    const std::string path = ReplacePathPrefix(FileName, sourceBase, outputBase);
    CGraphic* image = GetImage(storage, Target);
    if (!image || FileName.empty() || !LiesInside(path, outputBase)) {
        LogMessage(run, resmodel::Format(LoadResString(IDS_OUTPUT_FILE_NOT_OPENED).c_str(), path.c_str()));
        return false;
    }
    if (OverwritesSource(run, storage, path)) {
        LogMessage(
            run, resmodel::Format("Same filename (%s) specified for both Input and Output!\n", path.c_str()));
        return false;
    }
    CreateFolderPath(run, GetFolderPart(path));
    namespace fs = std::filesystem;
    std::error_code ec;
    // Must be asked before the replacement, after which the file exists in either case.
    const bool existed = fs::exists(Slashes(path), ec);
    std::string error;
    if (!peres::ReplaceFileAtomically(Slashes(path), BytesOf(*image), error)) {
        LogMessage(run, resmodel::Format(LoadResString(IDS_OUTPUT_FILE_NOT_OPENED).c_str(), path.c_str()));
        return false;
    }
    // A new output is readable like any file the user makes (the temporary file was private).
    if (!existed)
        fs::permissions(Slashes(path),
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read,
                        ec);
    return true;
}

bool CGraphicResource::OverwritesSource(const CRunContext& run, IProjectStorage* storage,
                                        const std::string& path) const {
    // The image file, the script of the identifier and the file the storage knows under m_fileId
    // are all protected. Empty names are skipped below, as for a module resource without an image
    // file.
    std::vector<std::string> sources{FileName, m_identifier.GetFileName(run.Files())};
    if (storage) sources.push_back(storage->GetFileName(run.Files(), m_fileId));
    for (const std::string& source : sources)
        if (!source.empty() && IsSameFile(source, path)) return true;
    return false;
}
