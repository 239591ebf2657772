#pragma once
// Bitmap, cursor and icon resources: no text; the translation is a second, edited image. The source
// image comes from the image file a script names or from the bytes a binary module holds.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/graphic.h"
#include "model/resourceobject.h"

class CRunContext;

class CArchive;
struct CGroupImageRecord;

class CGraphicResource : public CResourceObject {
public:
    ~CGraphicResource() override;
    const char* GetClassName() const override { return "CGraphicResource"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;

    enum Which { Source = 0, Target = 1 };

    // The image (owned by the resource), loaded on demand: the source from the storage object when the
    // resource holds none; the target as a copy of the source. None when there is nothing to load.
    virtual CGraphic* GetImage(IProjectStorage* storage, int which);
    // Marks the edited target Translated (and SourceEqualsTarget when it equals the source) and hands
    // it to the storage object.
    virtual bool SaveImage(IProjectStorage* storage);
    virtual void SetTranslated(bool on);
    // The whole image file (or the decoded module image) becomes the source image.
    void SetSourceData(std::vector<BYTE> bytes) override;
    std::vector<BYTE> GetDataBytes(bool target) const override;
    // The target image has the bytes of the source image.
    bool IsUnchanged(IProjectStorage* storage);
    // Writes the target image (the source image when never edited) under the output folder, through a
    // temporary file renamed over the output. False, with a line in the Log pane, when the file cannot be
    // written, would lie outside the output folder or would replace a source file.
    bool WriteImageFile(const CRunContext& run, IProjectStorage* storage, const std::string& sourceBase,
                        const std::string& outputBase);
    // The output path names the image's own file or the script it was read from.
    bool OverwritesSource(const CRunContext& run, IProjectStorage* storage, const std::string& path) const;
    // A new image object of the kind's class over the bytes.
    virtual std::unique_ptr<CGraphic> CreateImage(std::vector<BYTE> bytes) const = 0;

    void UpdateFlags() override {}
    void SetLocked(bool on) override;
    void SetFinalized(bool on) override;
    void SetSourceEqualsTarget(const CRunContext&) override {}
    void Align(CResourceObject& translated, CUpdateList& counts, bool coordinatesOnly) override;
    bool Leverage(const CRunContext&, ILeverageMemory&) override { return true; }
    void UpdateFrom(CResourceObject& previous, CUpdate& update) override;
    void PseudoTranslate(IPseudoTranslator&) override {}
    void Untranslate(const CRunContext& run) override;
    void CountWords(CWordCountMap&) override {}
    int GetWordCount(bool) override { return 0; }
    int GetItemCount() const override { return 0; }
    int GetChangedWordCount() override { return 0; }
    // What the import kept of the module's icon or cursor group; null for the other kinds.
    virtual const CGroupImageRecord* GetGroupRecord() const { return nullptr; }
    // Translated, or the storage keeps an edited image that was not loaded since.
    bool HasTranslation(IProjectStorage* storage) override;
    void AddToMemory(ILeverageMemory&) override {}
    void QualityCheck(CQA&) override {}
    void NumberItems(CItemCounters&) override {}
    bool IsSameResource(const CResourceObject&) const override { return false; }
    std::unique_ptr<CResourceObject> CreateConditionalCopy() override { return nullptr; }
    void AddReplacements(IReplacementSet&) override {}

    CGraphic* GetSourceImage() const { return m_source.get(); }
    CGraphic* GetTargetImage() const { return m_target.get(); }

    std::string FileName; // the image file of the script statement; empty for module resources

protected:
    CGraphicResource(int conditional, const CTextPiece& identifier, int typeCode);
    // The whole image file named by FileName as an image object; none when it cannot be read.
    std::unique_ptr<CGraphic> ReadImageFile() const;

    std::unique_ptr<CGraphic> m_source;
    std::unique_ptr<CGraphic> m_target;
};

class CBitmapResource : public CGraphicResource {
public:
    CBitmapResource(int conditional, const CTextPiece& identifier)
        : CGraphicResource(conditional, identifier, TypeBitmap) {}
    const char* GetClassName() const override { return "CBitmapResource"; }
    std::unique_ptr<CGraphic> CreateImage(std::vector<BYTE> bytes) const override;
};

// What the import of a module keeps of an icon or cursor group for writing it back: the group's and
// the images' names, ids and language, and one 40-byte record per image.
struct CGroupImageRecord {
    std::string groupName;
    std::string imageName;
    DWORD groupId = 0;
    DWORD imageId = 0;
    LANGID language = 0;
    BYTE flag = 0;
    WORD imageCount = 0;
    std::vector<std::array<BYTE, 40>> images;
};

class CCursorResource : public CGraphicResource {
public:
    CCursorResource(int conditional, const CTextPiece& identifier)
        : CGraphicResource(conditional, identifier, TypeCursor) {}
    const char* GetClassName() const override { return "CCursorResource"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;
    std::unique_ptr<CGraphic> CreateImage(std::vector<BYTE> bytes) const override;
    const CGroupImageRecord* GetGroupRecord() const override { return &groupRecord; }
    CGroupImageRecord groupRecord;
};

class CIconResource : public CGraphicResource {
public:
    CIconResource(int conditional, const CTextPiece& identifier)
        : CGraphicResource(conditional, identifier, TypeIcon) {}
    const char* GetClassName() const override { return "CIconResource"; }
    void WriteBody(CArchive& ar) const override;
    void ReadBody(CArchive& ar) override;
    std::unique_ptr<CGraphic> CreateImage(std::vector<BYTE> bytes) const override;
    const CGroupImageRecord* GetGroupRecord() const override { return &groupRecord; }
    CGroupImageRecord groupRecord;
};
