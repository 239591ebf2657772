/*
 * Stores a form as a sequence of archive records and reads it back, keeping as much as it can of a
 * damaged one. Each writer has a reader that must consume the same items in the same order, since
 * most fields carry no marker of their own. A whole file goes through the frame part first and
 * then the body: tag, settings, object count, the counted entries and one view object. Archive
 * errors and refused objects are turned into a FormReadStatus, whose complete flag decides whether
 * the next stage runs.
 */
#include "formmodel/formfile.h"

#include "formmodel/serialtag.h"
#include "platform/core/resstrings.h"
#include "platform/core/textformat.h"
#include "resources/stringids.h"

namespace {

constexpr int kBodySchema = 1;
constexpr DWORD kEntrySeparator = 0;

// Stands for the form view in the body's tag: its run-time class name gives the legacy tag.
class CFormViewRecord : public CObject {
public:
    static const CRuntimeClass classCHyperRunView;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCHyperRunView; }
};
const CRuntimeClass CFormViewRecord::classCHyperRunView = {"CHyperRunView", WORD(kBodySchema),
                                                           &CObject::classCObject, nullptr};

// Any change to the order or width of these fields must be made in ReadSettings too. The leading
// string and the zero word are read back and dropped, but they keep the later fields in place.
void WriteSettings(CArchive& archive, const FormBodySettings& settings) {
    archive.WriteString("");
    archive << settings.flags << WORD(0) << settings.gridSize;
    archive << LONG(settings.guides.left) << LONG(settings.guides.top) << LONG(settings.guides.right)
            << LONG(settings.guides.bottom);
    for (DWORD value : settings.reserved)
        archive << value;
}

void ReadSettings(CArchive& archive, FormBodySettings& settings, const CSerialTag& tag) {
    (void)archive.ReadString();
    DWORD flags;
    WORD ignored;
    DWORD gridSize;
    // Read into locals first, so an archive error up to here leaves the caller's settings
    // untouched. An error further down leaves flags and grid size already replaced.
    archive >> flags >> ignored >> gridSize;
    // A stored 1 is taken for the old default and comes back as 6; other values are kept as they
    // are.
    settings.flags = flags == FormBodySettings::kOldDefaultFlags ? FormBodySettings::kDefaultFlags : flags;
    settings.gridSize = gridSize;
    // A body with a lower schema holds no guides, and one without a tag no reserved values; the
    // caller's present values then stay in force.
    if (tag.GetSchema() >= kBodySchema) {
        LONG left, top, right, bottom;
        archive >> left >> top >> right >> bottom;
        settings.guides = CRect(left, top, right, bottom);
    }
    if (tag.IsTagged()) {
        for (DWORD& value : settings.reserved)
            archive >> value;
    }
}

// Clearing complete is what ends the object loop in ReadFormBody and keeps it from trying the view
// object.
void Stop(FormReadStatus& status, FormReadPlace place, std::size_t offset, const std::string& cause,
          int objectIndex = -1) {
    status.complete = false;
    status.place = place;
    status.stopOffset = offset;
    status.cause = cause;
    status.objectIndex = objectIndex;
}

// One object entry: the separator word and an object record that must be a new form object.
std::unique_ptr<CHyperOb> ReadObjectEntry(CArchive& archive, std::string& cause) {
    DWORD separator;
    // The separator is consumed but not compared with kEntrySeparator, so its value never stops a
    // reading.
    archive >> separator;
    CObject* read = archive.ReadObject(nullptr);
    if (!read) {
        cause = "no object stored";
        return nullptr;
    }
    // Must come before the unique_ptr takes the pointer: a referenced object already has an owner,
    // and a second one would delete it twice.
    if (archive.LastReadWasReference()) {
        cause = "a reference to an object read before";
        return nullptr;
    }
    // Owns the object during the type check, so one of a foreign class is deleted on return. The
    // message is built while that object still exists.
    std::unique_ptr<CObject> owned(read);
    auto* object = dynamic_cast<CHyperOb*>(owned.get());
    if (!object) {
        cause = std::string(read->GetRuntimeClass()->m_lpszClassName) + " is not a form object";
        return nullptr;
    }
    owned.release();
    return std::unique_ptr<CHyperOb>(object);
}

void ReadViewObject(CArchive& archive, FormBodyContent& content, FormReadStatus& status) {
    const std::size_t at = archive.GetPosition();
    try {
        DWORD separator;
        archive >> separator;
        CObject* read = archive.ReadObject(RUNTIME_CLASS(CZedavUvezOb));
        // A referenced object is left alone here, neither owned nor deleted, because the object
        // read earlier belongs to someone else.
        if (read && archive.LastReadWasReference()) {
            Stop(status, FormReadPlace::viewObject, at, "a reference to an object read before");
        } else if (read) {
            // The static_cast relies on the class asked for in ReadObject.
            content.viewObject.reset(static_cast<CZedavUvezOb*>(read));
        } else {
            Stop(status, FormReadPlace::viewObject, at, "no view object stored");
        }
    } catch (const CArchiveException& error) {
        Stop(status, FormReadPlace::viewObject, error.GetOffset(), error.what());
    }
}

} // namespace

std::string FormReadStatus::Describe() const {
    // Past this point a stage has failed. Object numbers are shown from 1, so objectIndex 0 reads
    // as object 1.
    if (complete) return {};
    std::string where;
    switch (place) {
    case FormReadPlace::framePart:
        where = LoadResString(IDS_FORMFILE_WHERE_FRAME);
        break;
    case FormReadPlace::settings:
        where = LoadResString(IDS_FORMFILE_WHERE_SETTINGS);
        break;
    case FormReadPlace::object:
        where = FormatText(LoadResString(IDS_FORMFILE_WHERE_OBJECT).c_str(),
                           std::to_string(objectIndex + 1).c_str());
        break;
    case FormReadPlace::viewObject:
    case FormReadPlace::none:
        where = LoadResString(IDS_FORMFILE_WHERE_VIEW_OBJECT);
        break;
    }
    return FormatText(LoadResString(IDS_FORMFILE_STOPPED).c_str(), std::to_string(stopOffset).c_str(),
                      where.c_str(), cause.c_str());
}

const CRuntimeClass* FormViewRuntimeClass() {
    return &CFormViewRecord::classCHyperRunView;
}

void WriteFormBody(CArchive& archive, const FormBodySettings& settings, const std::vector<CHyperOb*>& objects,
                   const CZedavUvezOb* viewObject) {
    // Checked before the first write, so a refused form leaves the archive as it was; it also
    // makes the WORD cast of the count below lossless.
    if (objects.size() > kMaxFormObjects)
        throw CFormFileError(FormatText(LoadResString(IDS_FORMFILE_TOO_MANY_OBJECTS).c_str(),
                                        std::to_string(objects.size()).c_str()));
    CFormViewRecord record;
    CSerialTag(archive, record, kBodySchema).Write();
    WriteSettings(archive, settings);
    archive << WORD(objects.size());
    for (const CHyperOb* object : objects) {
        archive.Flush();
        archive << kEntrySeparator;
        archive.WriteObject(object);
    }
    // The view object is not part of the stored count; the reader expects it right after the last
    // counted entry.
    archive.Flush();
    archive << kEntrySeparator;
    archive.WriteObject(viewObject);
}

FormReadStatus ReadFormBody(CArchive& archive, FormBodySettings& settings, FormBodyContent& content,
                            IFormView* view) {
    FormReadStatus status;
    // Drops the objects of an earlier read, so content holds only what this body supplies.
    content.objects.clear();
    content.viewObject.reset();
    WORD count = 0;
    const std::size_t settingsAt = archive.GetPosition();
    try {
        CFormViewRecord record;
        CSerialTag tag(archive, record, kBodySchema);
        tag.Read();
        ReadSettings(archive, settings, tag);
        archive >> count;
    } catch (const CArchiveException& error) {
        Stop(status, FormReadPlace::settings, settingsAt, error.what());
    }
    for (int i = 0; status.complete && i < int(count); ++i) {
        // Entries refused without an exception are reported at this position, which lies before
        // the separator; archive exceptions bring their own offset.
        const std::size_t at = archive.GetPosition();
        std::string cause;
        try {
            std::unique_ptr<CHyperOb> object = ReadObjectEntry(archive, cause);
            if (!object) {
                Stop(status, FormReadPlace::object, at, cause, i);
                break;
            }
            // The object joins content only after these three calls. An archive error thrown
            // before that destroys it, while the objects already collected stay.
            object->Initialize(view, nullptr, FALSE);
            object->GetPointData();
            object->RecalcRect();
            content.objects.push_back(std::move(object));
        } catch (const CArchiveException& error) {
            Stop(status, FormReadPlace::object, error.GetOffset(), error.what(), i);
        }
    }
    if (status.complete) ReadViewObject(archive, content, status);
    // Covers both an early stop and a failed view object, so callers can use viewObject without a
    // null test even when complete is FALSE.
    if (!content.viewObject) content.viewObject = std::make_unique<CZedavUvezOb>();
    // Bytes left over do not make a reading incomplete; they are only counted.
    if (status.complete) status.bytesLeft = archive.GetRemaining();
    return status;
}

void WriteFramePart(CArchive& archive, const CHyperFrameOb& frameObject) {
    archive.WriteString(frameObject.Title);
    archive.WriteObject(&frameObject);
}

std::unique_ptr<CHyperFrameOb> ReadFramePart(CArchive& archive, std::string& title) {
    // Assigned before the object is read, so title already holds the stored text if the frame
    // object then throws.
    title = archive.ReadString();
    CObject* read = archive.ReadObject(RUNTIME_CLASS(CHyperFrameOb));
    if (!read) return std::make_unique<CHyperFrameOb>();
    return std::unique_ptr<CHyperFrameOb>(static_cast<CHyperFrameOb*>(read));
}

FormReadStatus ReadFormFile(const std::vector<BYTE>& bytes, FormFileContent& content, IFormView* view) {
    CArchive archive(bytes);
    try {
        content.frameObject = ReadFramePart(archive, content.title);
    } catch (const CArchiveException& error) {
        // Without a readable frame part the start of the body is unknown, so the body is not
        // tried. Default frame and view objects stand in, as callers expect both to exist.
        FormReadStatus status;
        Stop(status, FormReadPlace::framePart, error.GetOffset(), error.what());
        content.frameObject = std::make_unique<CHyperFrameOb>();
        content.body.viewObject = std::make_unique<CZedavUvezOb>();
        return status;
    }
    return ReadFormBody(archive, content.settings, content.body, view);
}
