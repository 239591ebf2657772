// The layout view's hotkey check: duplicate mnemonics of the controls, reported through the prompts and
// selected on request. Mnemonics 128-255 of single-byte code pages are counted too, lower-cased and shown
// through the caption code page, so that a duplicate such as É and é is found in a translated form.
#include <QChar>
#include <algorithm>
#include <cctype>

#include "formmodel/ui/hyperctrl.h"
#include "formviews/layoutgeometry.h"
#include "formviews/zedavuvez.h"
#include "platform/core/resstrings.h"
#include "platform/framework/prompts.h"
#include "platform/nls/nls.h"
#include "resources/stringids.h"

namespace {

// Finds mnemonics used by more than one control, names them in a prompt and selects the controls
// concerned if the user agrees. OnCheckHotkeys collects the codes of each leading control and
// compares them through LowerMnemonic, so that case does not matter. The caption code page must be
// the one the codes were written in, since it serves both for lower-casing and for display.
constexpr int kFirstHighCode = 0x80;
constexpr int kLastCode = 0xFF;

// The controls examined: the leading run of control objects.
std::vector<CHyperOb*> LeadingControls(const std::vector<CHyperOb*>& objects) {
    const auto end =
        std::find_if(objects.begin(), objects.end(), [](const CHyperOb* o) { return !o->IsControl; });
    return {objects.begin(), end};
}

} // namespace

// Codes below 128 use the plain character functions. Codes up to 255 go through Unicode: in code
// page 1252, 0xC9 (É) becomes U+00C9, then U+00E9, then 0xE9. A code that does not convert to one
// character and back to one byte stays as it is.
int CZedavUvez::LowerMnemonic(int code) const {
    if (code >= 0 && code < kFirstHighCode) return std::isupper(code) ? std::tolower(code) : code;
    if (code > kLastCode) return code;
    const auto wide = nls::ToWide(GetCaptionCodePage(), std::string(1, char(code)));
    if (!wide || wide->size() != 1) return code;
    const std::u16string lowered(1, char16_t(QChar((*wide)[0]).toLower().unicode()));
    const auto back = nls::FromWide(GetCaptionCodePage(), lowered);
    // The cast keeps a high byte positive: 0xE9 must come back as 233, not as a negative char.
    return back && back->size() == 1 ? int(static_cast<unsigned char>((*back)[0])) : code;
}

std::string CZedavUvez::ShowMnemonic(int code) const {
    const std::string byte(1, char(code));
    if (code < kFirstHighCode) return byte;
    return nls::ToUtf8(GetCaptionCodePage(), byte).value_or(byte);
}

std::vector<int> CZedavUvez::MnemonicsOf(const CHyperOb* object) const {
    const auto* control = dynamic_cast<const CHyperCtrl*>(object);
    // An object of another class yields an empty list, which keeps perControl in step with
    // controls.
    if (!control) return {};
    std::vector<WORD> characters;
    control->CollectMnemonics(characters);
    return {characters.begin(), characters.end()};
}

void CZedavUvez::OnCheckHotkeys() {
    if (!m_bEditMode) return;
    const std::vector<CHyperOb*> controls = LeadingControls(GetObjects());
    std::vector<std::vector<int>> perControl;
    for (const CHyperOb* control : controls)
        perControl.push_back(MnemonicsOf(control));
    const auto lower = [this](int code) { return LowerMnemonic(code); };
    const std::vector<int> duplicates = FindDuplicateMnemonics(perControl, lower);
    if (duplicates.empty()) {
        AfxMessageBox(IDS_HOTKEYS_NONE, MB_ICONINFORMATION | MB_OK);
        return;
    }
    std::string message = LoadResString(IDS_HOTKEYS_DUPLICATES);
    const std::size_t slot = message.find("%s");
    // The length 2 is that of the placeholder; a text without it is used unchanged.
    if (slot != std::string::npos) message.replace(slot, 2, LoadResString(IDS_HOTKEYS_MNEMONICS));
    for (int code : duplicates)
        message += " '" + ShowMnemonic(code) + "'";
    message += LoadResString(IDS_HOTKEYS_SELECT);
    // Another answer than Yes leaves the selection untouched.
    if (AfxMessageBox(message, MB_ICONEXCLAMATION | MB_YESNO) != IDYES) return;

    ClearSelection(FALSE);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const bool conflicts = std::any_of(perControl[i].begin(), perControl[i].end(), [&](int code) {
            // The codes are lowered before the search, as the duplicates were found in lowered
            // form.
            return std::find(duplicates.begin(), duplicates.end(), lower(code)) != duplicates.end();
        });
        if (!conflicts) continue;
        // The first conflicting control becomes the key object; the array is still empty at that
        // moment, so it is also the one selected with TRUE.
        if (!GetKeyObject()) m_nCurrent = FindObjectIndex(controls[i]);
        controls[i]->Select(m_arrSelection.empty());
        m_arrSelection.push_back(controls[i]);
    }
    NotifySelectionChanged(FALSE);
}
