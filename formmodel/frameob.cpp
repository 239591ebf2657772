/*
 * Keeps a form window's caption, client size, styles and local variables, stores them in an
 * archive and pushes them onto the attached frame window. SerializeFields writes the current
 * layout, while ReadFields also accepts older ones and turns an old command number into a legacy
 * event record. SetView later copies that record into the view object, so reading has to come
 * before the view is set. UpdateObject sets the title and leaves styles and size to ApplyToWindow.
 */
#include "formmodel/frameob.h"

#include "formmodel/eventtail.h"
#include "formmodel/formutil.h"
#include "formmodel/serialtag.h"
#include "formmodel/viewob.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CHyperFrameOb, RUNTIME_CLASS(CHyperBaseOb), 0)

namespace {
constexpr int kSchemaLegacyEvent = 1;
constexpr int kSchemaContextHelp = 2;
constexpr UINT kApplyFlags = SWP_NOMOVE | SWP_NOACTIVATE;
constexpr DWORD kCommandMask = 0xFFFF;
} // namespace

CHyperFrameOb::CHyperFrameOb() : Title(LoadResString(IDS_FORM_STATIC_TEXT)) {}

std::string CHyperFrameOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_FORM_FRAME_TYPE);
}

void CHyperFrameOb::SetView(IFormView* view) {
    View = view;
    // Setting a view replaces Code with the type name, so a code assigned earlier is lost.
    Code = GetTypeName();
    CZedavUvezOb* viewObject = view ? view->GetViewObject() : nullptr;
    // The record is copied, not moved out, so a later SetView passes it on again.
    if (viewObject && m_legacyEvent) viewObject->FourthEvent = *m_legacyEvent;
}

void CHyperFrameOb::UpdateObject(int applyToWindow, BOOL) {
    if (m_frameWindow) m_frameWindow->SetDocumentTitle(Title);
    if (applyToWindow) ApplyToWindow(kApplyFlags);
    if (!View || !View->IsEditMode()) return;
    if (m_frameWindow) m_frameWindow->ShowFormSize();
}

void CHyperFrameOb::ApplyToWindow(UINT flags) {
    IFormFrameWindow* window = m_frameWindow;
    if (!window) return;
    // A maximized window keeps its size, but its box and border styles are still brought up to
    // date.
    if (window->IsMaximized()) flags |= SWP_NOSIZE;
    const DWORD style = window->GetStyle();
    DWORD add = 0;
    DWORD remove = 0;
    for (const auto& [bit, member] :
         {std::pair{WS_MINIMIZEBOX, MinimizeBox}, std::pair{WS_MAXIMIZEBOX, MaximizeBox},
          std::pair{WS_THICKFRAME, BorderStyle}}) {
        // Bits that already agree are left out. With style 0x00070000 and MaximizeBox 0, remove
        // becomes 0x00010000 and add stays 0.
        if ((style & bit) == (member & bit)) continue;
        ((member & bit) ? add : remove) |= bit;
    }
    if (add | remove) {
        window->ModifyStyle(remove, add);
        flags |= SWP_FRAMECHANGED;
    }
    // The mask matters because the default WhatsThisHelp is 0xFFFFFBFF, with all bits set except
    // 0x400; masked, it gives 0 and the button is removed.
    if ((window->GetExStyle() & WS_EX_CONTEXTHELP) != (WhatsThisHelp & WS_EX_CONTEXTHELP)) {
        if (WhatsThisHelp & WS_EX_CONTEXTHELP)
            window->ModifyExStyle(0, WS_EX_CONTEXTHELP);
        else
            window->ModifyExStyle(WS_EX_CONTEXTHELP, 0);
        flags |= SWP_FRAMECHANGED;
    }
    if ((flags & SWP_NOSIZE) || (window->GetStyle() & WS_MAXIMIZE) || IsMainWindowNotMdiFrame()) return;
    window->SetClientSize(Width, Height, flags);
}

void CHyperFrameOb::CopyFrom(const CHyperBaseOb& base) {
    const auto* other = dynamic_cast<const CHyperFrameOb*>(&base);
    if (!other) return;
    Title = other->Title;
    Width = other->Width;
    Height = other->Height;
    MinimizeBox = other->MinimizeBox;
    MaximizeBox = other->MaximizeBox;
    BorderStyle = other->BorderStyle;
    m_locals.CopyFrom(other->m_locals);
    WhatsThisHelp = other->WhatsThisHelp;
    // SetView hands over this object's own legacy event; the source's record is not copied.
    SetView(other->View);
    m_frameWindow = other->m_frameWindow;
    LocalBase = other->LocalBase;
}

BOOL CHyperFrameOb::CopyLocalsTo(CHyperFrameOb& target) const {
    target.m_locals.CopyFrom(m_locals);
    return TRUE;
}

CHyperFrameOb* CHyperFrameOb::Clone() const {
    return CloneByClass(*this);
}

void CHyperFrameOb::SerializeFields(CArchive& archive) {
    if (!archive.IsStoring()) {
        ReadFields(archive);
        return;
    }
    CSerialTag tag(archive, *this, kSchema);
    tag.Write();
    archive.WriteString(Title);
    // Width and height are stored as 16-bit words, so values from 0 to 65535 survive a round trip.
    // The order here must match ReadFields.
    archive << WORD(Width) << WORD(Height) << MinimizeBox << MaximizeBox << BorderStyle;
    m_locals.Serialize(archive);
    archive << WhatsThisHelp;
}

void CHyperFrameOb::ReadFields(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    const BOOL tagged = tag.Read();
    const int schema = tag.GetSchema();
    Title = archive.ReadString();
    WORD width, height;
    archive >> width >> height >> MinimizeBox >> MaximizeBox >> BorderStyle;
    Width = width;
    Height = height;
    DWORD command = 0;
    m_locals.RemoveAll();
    // Untagged data has a marker before each optional part, so the locals and the command may each
    // be absent.
    if (!tagged) {
        if (CSerialMarker(archive, CSerialMarker::kFirst).Check()) m_locals.Serialize(archive);
        if (CSerialMarker(archive, CSerialMarker::kSecond).Check()) archive >> command;
        ApplyLegacyCommand(command);
        return;
    }
    m_locals.Serialize(archive);
    // Tagged layouts differ after the locals: schema 0 has a command, schema 1 a command and an
    // event record, schema 2 the context-help value.
    if (schema < kSchemaContextHelp) archive >> command;
    if (schema == kSchemaLegacyEvent) {
        auto record = std::make_unique<CEquationValue>();
        record->Serialize(archive);
        m_legacyEvent = std::move(record);
    }
    if (schema >= kSchemaContextHelp) archive >> WhatsThisHelp;
    // This runs after the record is read, so the command is merged into that record instead of
    // being overwritten by it.
    ApplyLegacyCommand(command);
}

void CHyperFrameOb::ApplyLegacyCommand(DWORD command) {
    if (command == 0) return;
    if (!m_legacyEvent) m_legacyEvent = std::make_unique<CEquationValue>();
    // The low word is kept, so command 0x12345 contributes 0x2345. The record's text is passed
    // back in and survives.
    m_legacyEvent->Set(LONG(CEquationValue::kEventBase | (command & kCommandMask)),
                       m_legacyEvent->GetTextValue().c_str());
}
