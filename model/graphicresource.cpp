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
#include "model/settingswitches.h"
#include "platform/core/resstrings.h"
#include "platform/peresource/resupdate.h"
#include "resources/stringids.h"

namespace {

bool OverwriteTranslations() {
    return IsSwitchOn(switches::Translating::OverwriteTranslations);
}

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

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
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(Slashes(path), ec), ec);
    const fs::path f = fs::weakly_canonical(fs::absolute(Slashes(folder), ec), ec);
    if (ec) return false;
    auto fi = f.begin(), pi = p.begin();
    for (; fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue; // a trailing separator
        if (pi == p.end() || *fi != *pi) return false;
    }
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
    return pa == pb || fs::equivalent(pa, pb, ec);
}

} // namespace

CGraphicResource::CGraphicResource(int conditional, const CTextPiece& identifier, int typeCode)
    : CResourceObject(conditional, identifier) {
    typeCode_ = typeCode;
}

CGraphicResource::~CGraphicResource() = default;

std::unique_ptr<CGraphic> CBitmapResource::CreateImage(std::vector<BYTE> bytes) const {
    return std::make_unique<CBMP>(std::move(bytes));
}

std::unique_ptr<CGraphic> CCursorResource::CreateImage(std::vector<BYTE> bytes) const {
    return std::make_unique<CCursor>(std::move(bytes));
}

std::unique_ptr<CGraphic> CIconResource::CreateImage(std::vector<BYTE> bytes) const {
    return std::make_unique<CIcon>(std::move(bytes));
}

void CGraphicResource::SetSourceData(std::vector<BYTE> bytes) {
    source_ = CreateImage(std::move(bytes));
}

std::unique_ptr<CGraphic> CGraphicResource::ReadImageFile() const {
    std::vector<BYTE> bytes;
    if (FileName.empty() || !ReadWhole(FileName, bytes)) return nullptr;
    return CreateImage(std::move(bytes));
}

CGraphic* CGraphicResource::GetImage(IProjectStorage* storage, int which) {
    if (!source_ && storage) {
        std::vector<std::uint8_t> bytes;
        if (storage->ReadImageData(typeCode_, number_, bytes, Source) && !bytes.empty())
            source_ = CreateImage(std::move(bytes));
    }
    if (which == Source) return source_.get();
    // A target is a copy of the source until it is edited; without a source there is nothing to copy.
    if (!target_ && source_) target_ = source_->Clone();
    return target_.get();
}

bool CGraphicResource::IsUnchanged() {
    IProjectStorage* storage = GetProjectStorage();
    CGraphic* source = GetImage(storage, Source);
    CGraphic* target = GetImage(storage, Target);
    return source && target && target->IsSame(*source);
}

bool CGraphicResource::SaveImage(IProjectStorage* storage) {
    flags_.Set(Translated);
    if (IsUnchanged())
        flags_.Set(SourceEqualsTarget);
    else
        flags_.Clear(SourceEqualsTarget);
    if (!storage || !target_) return true;
    const std::vector<std::uint8_t> bytes = BytesOf(*target_);
    return storage->WriteImageData(typeCode_, flags_.GetBits(), number_, &bytes, Target);
}

void CGraphicResource::SetTranslated(bool on) {
    if (on)
        flags_.Set(Translated);
    else
        flags_.Clear(Translated);
    modified_ = true;
}

void CGraphicResource::SetLocked(bool on) {
    if (on)
        flags_.Set(Locked);
    else
        flags_.Clear(Locked);
    modified_ = true;
}

void CGraphicResource::SetFinalized(bool on) {
    if (on)
        flags_.Set(Finalized);
    else
        flags_.Clear(Finalized);
    modified_ = true;
}

void CGraphicResource::Align(CResourceObject& translated, CUpdateList&, bool) {
    auto* other = dynamic_cast<CGraphicResource*>(&translated);
    if (!other || other->typeCode_ != typeCode_) return;
    if (flags_.Test(Locked)) return;
    if (flags_.Test(Translated) && !OverwriteTranslations()) return;
    std::unique_ptr<CGraphic> image =
        other->IsFromScript() ? other->ReadImageFile() : std::move(other->source_);
    if (!image) return; // nothing readable: the translation stays as it is
    target_ = std::move(image);
    SaveImage(GetProjectStorage());
    modified_ = false;
}

void CGraphicResource::UpdateFrom(CResourceObject& previous, CUpdate&) {
    auto* other = dynamic_cast<CGraphicResource*>(&previous);
    if (!other || flags_.Test(Translated) || flags_.Test(Locked)) return;
    IProjectStorage* storage = GetProjectStorage();
    CGraphic* previousSource = other->GetImage(storage, Source);
    std::unique_ptr<CGraphic> fromFile = IsFromScript() ? ReadImageFile() : nullptr;
    CGraphic* newSource = IsFromScript() ? fromFile.get() : source_.get();
    number_ = other->number_;
    const bool same = newSource && previousSource && newSource->IsSame(*previousSource);
    const bool carry = same || other->flags_.Test(Locked);
    if (carry) {
        // The previous version's translated image carries over with its state, whatever that state is:
        // an untranslated image stays untranslated, a Locked one stays Locked with its image.
        target_ = std::move(other->target_);
        flags_ = other->flags_;
    } else {
        // A new image: the previous translation no longer applies; the image is to be translated again.
        target_.reset();
        flags_.Clear(Translated | SourceEqualsTarget | Leveraged);
    }
    if (!same && storage && newSource) {
        const std::vector<std::uint8_t> bytes = BytesOf(*newSource);
        storage->WriteImageData(typeCode_, flags_.GetBits(), number_, &bytes, Source);
    }
    if (!carry && storage) storage->WriteImageData(typeCode_, flags_.GetBits(), number_, nullptr, Target);
    if (storage) storage->WriteResource(*this);
}

void CGraphicResource::Untranslate() {
    if (flags_.Test(Locked)) return;
    target_.reset();
    if (IProjectStorage* storage = GetProjectStorage()) {
        flags_.Set(Untranslated);
        storage->WriteImageData(typeCode_, flags_.GetBits(), number_, nullptr, Target);
    }
}

bool CGraphicResource::WriteImageFile(IProjectStorage* storage, const std::string& sourceBase,
                                      const std::string& outputBase) {
    const std::string path = ReplacePathPrefix(FileName, sourceBase, outputBase);
    CGraphic* image = GetImage(storage, Target);
    if (!image || FileName.empty() || !LiesInside(path, outputBase)) {
        LogMessage(resmodel::Format(LoadResString(IDS_OUTPUT_FILE_NOT_OPENED).c_str(), path.c_str()));
        return false;
    }
    if (OverwritesSource(storage, path)) {
        LogMessage(
            resmodel::Format("Same filename (%s) specified for both Input and Output!\n", path.c_str()));
        return false;
    }
    CreateFolderPath(GetFolderPart(path));
    namespace fs = std::filesystem;
    std::error_code ec;
    const bool existed = fs::exists(Slashes(path), ec);
    std::string error;
    if (!peres::ReplaceFileAtomically(Slashes(path), BytesOf(*image), error)) {
        LogMessage(resmodel::Format(LoadResString(IDS_OUTPUT_FILE_NOT_OPENED).c_str(), path.c_str()));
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

bool CGraphicResource::OverwritesSource(IProjectStorage* storage, const std::string& path) const {
    std::vector<std::string> sources{FileName, identifier_.GetFileName()};
    if (storage) sources.push_back(storage->GetFileName(fileId_));
    for (const std::string& source : sources)
        if (!source.empty() && IsSameFile(source, path)) return true;
    return false;
}
