#pragma once
// The form file: the frame part (the form's title and its frame object), then the form body (a tag, the
// view settings, the objects in array order and the view object last), all through the archive.
//
// Writing is exact; a form of more than 65535 objects is refused (the stored count is a 16-bit word).
// Reading is tolerant: a damaged or foreign object ends the body there, the objects before it are kept
// and a fresh view object stands in; what was read comes back with a status telling where and why the
// reading stopped. A reference back to an object read before never becomes a second owner: it stops the
// reading like a damaged object.
#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "formmodel/frameob.h"
#include "formmodel/hyperob.h"
#include "formmodel/viewob.h"
#include "platform/core/archive.h"

// The most objects one form file can hold.
constexpr std::size_t kMaxFormObjects = 0xFFFF;

// The body's settings as the view keeps them.
struct FormBodySettings {
    static constexpr DWORD kDefaultFlags = 6;
    static constexpr DWORD kOldDefaultFlags = 1;
    static constexpr DWORD kDefaultGridSize = 0x000A000A;
    static constexpr int kDefaultGuide = 10;
    static constexpr int kReservedCount = 16;

    DWORD flags = kDefaultFlags;
    DWORD gridSize = kDefaultGridSize;
    CRect guides{kDefaultGuide, kDefaultGuide, kDefaultGuide, kDefaultGuide};
    std::array<DWORD, kReservedCount> reserved{};
};

// Where reading stopped.
enum class FormReadPlace { none, framePart, settings, object, viewObject };

struct FormReadStatus {
    bool complete = true;
    FormReadPlace place = FormReadPlace::none;
    std::size_t stopOffset = 0; // the byte where the failing item began
    int objectIndex = -1;       // the object that stopped the reading (place object)
    std::string cause;          // what was wrong
    std::size_t bytesLeft = 0;  // bytes after the view object (a complete read)

    // The user's message: where and why the reading stopped; empty for a complete read.
    std::string Describe() const;
};

// Refused writes: the form cannot be stored faithfully.
class CFormFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the body reader returns besides the settings.
struct FormBodyContent {
    std::vector<std::unique_ptr<CHyperOb>> objects;
    std::unique_ptr<CZedavUvezOb> viewObject;
};

// The body's tag and legacy class name are those of the form view ("CHyperRunView", schema 1).
const CRuntimeClass* FormViewRuntimeClass();

// Items 3 to 12 of the file. Throws CFormFileError for more than 65535 objects (nothing written) and
// the archive's errors.
void WriteFormBody(CArchive& archive, const FormBodySettings& settings, const std::vector<CHyperOb*>& objects,
                   const CZedavUvezOb* viewObject);
// Reads a body into `settings` and `content`. Each object is attached to `view` (may be null) without
// a rectangle and without defaults. The view object is always there afterwards (a fresh one when the
// file had none or stopped early), not yet bound to the view. Only the archive's errors are caught.
FormReadStatus ReadFormBody(CArchive& archive, FormBodySettings& settings, FormBodyContent& content,
                            IFormView* view);

// Items 1 and 2: the frame object's Title and the frame object.
void WriteFramePart(CArchive& archive, const CHyperFrameOb& frameObject);
// The frame object read (a new default one when the file stores none); the stored title is the frame
// object's own. Throws the archive's errors.
std::unique_ptr<CHyperFrameOb> ReadFramePart(CArchive& archive, std::string& title);

// The whole file read from bytes: the frame part, then the body.
struct FormFileContent {
    std::string title;
    std::unique_ptr<CHyperFrameOb> frameObject;
    FormBodySettings settings;
    FormBodyContent body;
};
FormReadStatus ReadFormFile(const std::vector<BYTE>& bytes, FormFileContent& content, IFormView* view);
