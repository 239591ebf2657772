#pragma once
// One unit of a leverage memory: a source text with its translation, the kind of text, the hotkey
// marker of either side and, for a dialog control, its size in the earlier translation. Each side keeps
// its piece (the text as found, without surrounding quotes, hotkey kept) and its form (escapes decoded,
// quotes and hotkey marker removed), under which texts are compared.
#include <string>
#include <string_view>

#include "model/codepagestring.h"
#include "model/engines.h"
#include "model/textpiece.h"

class CLeverageUnit {
public:
    // An empty unit: kind TextUnknown ("NONE"), no hotkeys, no size.
    CLeverageUnit() = default;
    // A unit of `kind` built from a translated piece's source and target pieces (a piece named by a
    // #define symbol gives its symbol). An empty target leaves the unit without a translation.
    CLeverageUnit(int kind, const CTextPiece& source, const CTextPiece& target);
    virtual ~CLeverageUnit() = default;
    CLeverageUnit(const CLeverageUnit&) = default;
    CLeverageUnit& operator=(const CLeverageUnit&) = default;
    CLeverageUnit(CLeverageUnit&&) = default;
    CLeverageUnit& operator=(CLeverageUnit&&) = default;

    // Becomes the unit the constructor builds of these (no control size), keeping the room of its texts
    // for the new ones: a memory that builds each unit in one place fills it without a call to the heap.
    void Fill(int kind, const CTextPiece& source, const CTextPiece& target);

    // Kind and tag; a kind outside 0 to 9 becomes TextUnknown.
    void SetKind(int kind);
    // Fill the piece (the text as given), form (a pair of quotes around the decoded text removed),
    // hotkey position and marker of one side. SetTargetText answers false and changes nothing for an
    // empty text.
    void SetSourceText(const CCodePageString& text);
    bool SetTargetText(const CCodePageString& text);
    // Every member of the other unit.
    void Copy(const CLeverageUnit& other) { *this = other; }
    // Moves both sides into these languages, deriving the forms again when a language changes.
    void SetLanguages(int sourceLanguage, int targetLanguage);

    // The unit's tag contains `tag`; HasKind: the same with the kind's tag (false for a kind without one).
    bool HasTag(const std::string& tag) const;
    bool HasKind(int kind) const;
    // Same form and hotkey position on both sides.
    virtual bool IsSameAsSource() const;
    virtual bool HasTranslation() const { return !m_targetForm.IsEmpty(); }

    TextUnitType GetKind() const { return m_kind; }
    const std::string& GetTag() const { return m_tag; }
    const CTextPiece& GetSourcePiece() const { return m_sourcePiece; }
    const CTextPiece& GetTargetPiece() const { return m_targetPiece; }
    const CCodePageString& GetSourceForm() const { return m_sourceForm; }
    const CCodePageString& GetTargetForm() const { return m_targetForm; }
    int GetSourceHotkeyPosition() const { return m_sourceHotkeyPosition; }
    int GetTargetHotkeyPosition() const { return m_targetHotkeyPosition; }
    const std::string& GetSourceHotkeyMarker() const { return m_sourceHotkeyMarker; }
    const std::string& GetTargetHotkeyMarker() const { return m_targetHotkeyMarker; }
    int GetControlWidth() const { return m_controlWidth; }
    int GetControlHeight() const { return m_controlHeight; }
    void SetControlSize(int width, int height) {
        m_controlWidth = width;
        m_controlHeight = height;
    }
    void SetSourceFileKey(DWORD key) { m_sourcePiece.SetFileKey(key); }
    void SetTargetFileKey(DWORD key) { m_targetPiece.SetFileKey(key); }
    // The translation with its own hotkey marker put back.
    std::string GetTargetWithHotkey() const;

    // Every member as one line of text, for comparing units in tests and reports.
    std::string Dump(const CFileTable& files) const;

private:
    struct Side {
        CTextPiece& piece;
        CCodePageString& form;
        int& position;
        std::string& marker;
    };
    // The side takes `text` in `language` (the form in that character mode); its file stays.
    static void FillSide(std::string_view text, LCID language, bool characterMode, Side side);
    // The target side as an empty unit has it: no text, language, file or hotkey.
    void ClearTarget();

    CTextPiece m_sourcePiece;
    CTextPiece m_targetPiece;
    TextUnitType m_kind = TextUnknown;
    CCodePageString m_sourceForm;
    CCodePageString m_targetForm;
    int m_sourceHotkeyPosition = -1;
    int m_targetHotkeyPosition = -1;
    int m_controlWidth = -1;
    int m_controlHeight = -1;
    std::string m_tag = "NONE";
    std::string m_sourceHotkeyMarker;
    std::string m_targetHotkeyMarker;
};
