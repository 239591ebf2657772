/*
 * Holds a keyboard accelerator as two texts, one for the key and one for the option keywords, and
 * converts both to and from numeric codes. Source texts come from codes or from script pieces;
 * target texts are set the same two ways and end as replacements in the script. Tables pair their
 * entries by command id: aligning takes the source keys of a translated table, updating takes the
 * translations of a previous version. Both pass through the codes, so the spelling of a key is
 * normalised on the way. Numbering the items rebuilds a changed table's combined flags from its
 * pieces.
 */
#include "model/accel.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "model/itemmarkvisitor.h"
#include "model/logging.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/update.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

// The initializer leaves unused slots with code 0 and a null name, which is why the searches test
// the name before they compare the code or the text.
struct CVirtualKeyTable {
    CVirtualKeyName slots[CAccelItem::kVirtualKeySlots] = {};
};

// The first 95 slots hold the named virtual keys; the rest are empty.
CVirtualKeyTable BuildTable() {
    // Digits and capital letters have no entry here: KeyText writes them as the character itself
    // before it looks at the table.
    static const CVirtualKeyName named[] = {
        {0x01, "VK_LBUTTON"}, {0x02, "VK_RBUTTON"},    {0x03, "VK_CANCEL"},    {0x04, "VK_MBUTTON"},
        {0x08, "VK_BACK"},    {0x09, "VK_TAB"},        {0x0C, "VK_CLEAR"},     {0x0D, "VK_RETURN"},
        {0x10, "VK_SHIFT"},   {0x11, "VK_CONTROL"},    {0x12, "VK_MENU"},      {0x13, "VK_PAUSE"},
        {0x14, "VK_CAPITAL"}, {0x1B, "VK_ESCAPE"},     {0x1C, "VK_CONVERT"},   {0x1D, "VK_NONCONVERT"},
        {0x1E, "VK_ACCEPT"},  {0x1F, "VK_MODECHANGE"}, {0x20, "VK_SPACE"},     {0x21, "VK_PRIOR"},
        {0x22, "VK_NEXT"},    {0x23, "VK_END"},        {0x24, "VK_HOME"},      {0x25, "VK_LEFT"},
        {0x26, "VK_UP"},      {0x27, "VK_RIGHT"},      {0x28, "VK_DOWN"},      {0x29, "VK_SELECT"},
        {0x2A, "VK_PRINT"},   {0x2B, "VK_EXECUTE"},    {0x2C, "VK_SNAPSHOT"},  {0x2D, "VK_INSERT"},
        {0x2E, "VK_DELETE"},  {0x2F, "VK_HELP"},       {0x5B, "VK_LWIN"},      {0x5C, "VK_RWIN"},
        {0x5D, "VK_APPS"},    {0x60, "VK_NUMPAD0"},    {0x61, "VK_NUMPAD1"},   {0x62, "VK_NUMPAD2"},
        {0x63, "VK_NUMPAD3"}, {0x64, "VK_NUMPAD4"},    {0x65, "VK_NUMPAD5"},   {0x66, "VK_NUMPAD6"},
        {0x67, "VK_NUMPAD7"}, {0x68, "VK_NUMPAD8"},    {0x69, "VK_NUMPAD9"},   {0x6A, "VK_MULTIPLY"},
        {0x6B, "VK_ADD"},     {0x6C, "VK_SEPARATOR"},  {0x6D, "VK_SUBTRACT"},  {0x6E, "VK_DECIMAL"},
        {0x6F, "VK_DIVIDE"},  {0x70, "VK_F1"},         {0x71, "VK_F2"},        {0x72, "VK_F3"},
        {0x73, "VK_F4"},      {0x74, "VK_F5"},         {0x75, "VK_F6"},        {0x76, "VK_F7"},
        {0x77, "VK_F8"},      {0x78, "VK_F9"},         {0x79, "VK_F10"},       {0x7A, "VK_F11"},
        {0x7B, "VK_F12"},     {0x7C, "VK_F13"},        {0x7D, "VK_F14"},       {0x7E, "VK_F15"},
        {0x7F, "VK_F16"},     {0x80, "VK_F17"},        {0x81, "VK_F18"},       {0x82, "VK_F19"},
        {0x83, "VK_F20"},     {0x84, "VK_F21"},        {0x85, "VK_F22"},       {0x86, "VK_F23"},
        {0x87, "VK_F24"},     {0x90, "VK_NUMLOCK"},    {0x91, "VK_SCROLL"},    {0xA0, "VK_LSHIFT"},
        {0xA1, "VK_RSHIFT"},  {0xA2, "VK_LCONTROL"},   {0xA3, "VK_RCONTROL"},  {0xA4, "VK_LMENU"},
        {0xA5, "VK_RMENU"},   {0xE5, "VK_PROCESSKEY"}, {0xF6, "VK_ATTN"},      {0xF7, "VK_CRSEL"},
        {0xF8, "VK_EXSEL"},   {0xF9, "VK_EREOF"},      {0xFA, "VK_PLAY"},      {0xFB, "VK_ZOOM"},
        {0xFC, "VK_NONAME"},  {0xFD, "VK_PA1"},        {0xFE, "VK_OEM_CLEAR"},
    };
    // Ties the list to the bound of the loop below: a name added to the list needs both numbers
    // changed, or the build stops here.
    static_assert(sizeof(named) / sizeof(named[0]) == 95);
    CVirtualKeyTable table;
    for (std::size_t i = 0; i < 95; ++i)
        table.slots[i] = named[i];
    return table;
}

// Keeps only the low byte of the code, so 0x141 gives "A".
std::string Char(int c) {
    return std::string(1, char(c));
}

// For these characters the virtual-key code equals the ASCII code, so one test serves both kinds
// of key.
bool IsDigitOrUpper(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

CTextPiece TargetPiece(const std::string& text, LCID language) {
    CTextPiece piece(language);
    piece.SetText(text);
    return piece;
}

// Entries grouped by id text, ids in the order of their first entry.
struct Groups {
    // The map finds a group by id, but sorts by text; this list keeps the table's own order for
    // walking it. The pointers in the groups belong to the table's Entries and hold only while
    // those entries live.
    std::vector<std::string> order;
    std::map<std::string, std::vector<CAccelItem*>> byId;
};

Groups GroupById(const std::vector<std::unique_ptr<CAccelItem>>& entries) {
    Groups g;
    for (const auto& e : entries) {
        const std::string id = e->IdPiece.GetSymbolOrText();
        auto& list = g.byId[id];
        // An empty list means the id is new, so it enters the order once however many entries
        // share it. Ids A, B, A give the order A, B with two entries under A.
        if (list.empty()) g.order.push_back(id);
        list.push_back(e.get());
    }
    return g;
}

} // namespace

// --- CAccelItem -------------------------------------------------------------------------------------

const CVirtualKeyName* CAccelItem::GetVirtualKeyTable() {
    // Built on the first call and kept until the program ends, so the pointer that each entry
    // stores in its constructor stays valid.
    static const CVirtualKeyTable table = BuildTable();
    return table.slots;
}

CAccelItem::CAccelItem(CResourceObject* owner, const CTextPiece& id)
    : CResourceItem(owner), IdPiece(id), VirtualKeyTable(GetVirtualKeyTable()) {
    KeyPiece.SetOwner(owner);
    FlagsPiece.SetOwner(owner);
}

bool CAccelItem::IsTranslated() const {
    // One translated text is enough here, while IsSourceEqualsTarget asks it of both. An entry
    // with only its options translated therefore counts as translated, and TakeOverFrom has to
    // cope with a key that has no target.
    return KeyPiece.IsTranslated() || FlagsPiece.IsTranslated();
}

bool CAccelItem::IsSourceEqualsTarget() const {
    return KeyPiece.TestFlags(SourceEqualsTarget) && FlagsPiece.TestFlags(SourceEqualsTarget);
}

void CAccelItem::SetLocked(bool on) {
    KeyPiece.SetLocked(on);
    FlagsPiece.SetLocked(on);
    modified = true;
}

void CAccelItem::SetSourceEqualsTarget(const CRunContext& run) {
    KeyPiece.SetSourceEqualsTarget(run);
    FlagsPiece.SetSourceEqualsTarget(run);
    modified = true;
}

void CAccelItem::SetFinalized(bool on) {
    KeyPiece.SetFinalized(on);
    FlagsPiece.SetFinalized(on);
    modified = true;
}

std::string CAccelItem::FlagsText(WORD flags) {
    // The text begins with one of these two words even when no bit is set, so it is never empty.
    // Flags 0x0D give "VIRTKEY, SHIFT, CONTROL".
    std::string text = (flags & AccelVirtKey) ? "VIRTKEY" : "ASCII";
    if (flags & AccelShift) text += ", SHIFT";
    if (flags & AccelControl) text += ", CONTROL";
    if (flags & AccelAlt) text += ", ALT";
    if (flags & AccelNoInvert) text += ", NOINVERT";
    return text;
}

WORD CAccelItem::FlagsFromText(const std::string& text) {
    // Each keyword is looked for anywhere in the text, so order and separators do not matter, but
    // the capitals do. "ASCII" sets no bit: it reads the same as having no VIRTKEY, and an empty
    // text gives 0.
    WORD flags = 0;
    if (text.find("VIRTKEY") != std::string::npos) flags |= AccelVirtKey;
    if (text.find("SHIFT") != std::string::npos) flags |= AccelShift;
    if (text.find("CONTROL") != std::string::npos) flags |= AccelControl;
    if (text.find("ALT") != std::string::npos) flags |= AccelAlt;
    if (text.find("NOINVERT") != std::string::npos) flags |= AccelNoInvert;
    return flags;
}

std::string CAccelItem::KeyText(WORD key, bool virtKey) {
    if (IsDigitOrUpper(key)) return Char(key);
    // Control codes become caret keys that KeyFromText reads back: 3 gives "^C", and 0 gives "^@".
    // For a virtual key the same low numbers are key codes, so 9 gives "VK_TAB" instead.
    if (key <= 26 && !virtKey) return std::string(1, '^') += Char(key + 64);
    if (virtKey) {
        const CVirtualKeyName* table = GetVirtualKeyTable();
        // Without the test of the name, key 0 would match an empty slot and a string would be
        // built from a null pointer.
        for (int i = 0; i < kVirtualKeySlots; ++i)
            if (table[i].name && table[i].code == key) return table[i].name;
    }
    // A virtual key without a name, or another character, is kept as its single byte; KeyFromText
    // returns that byte's value for such a text unless it is a caret.
    return Char(key);
}

WORD CAccelItem::KeyFromText(const std::string& text) {
    if (text.find("VK_") != std::string::npos) {
        const CVirtualKeyName* table = GetVirtualKeyTable();
        // The name must match in full and in its capitals. A text that contains "VK_" but equals
        // no name in the table ends as 0, not as the code of its first character.
        for (int i = 0; i < kVirtualKeySlots; ++i)
            if (table[i].name && text == table[i].name) return WORD(table[i].code);
        if (text.size() == 1 && IsDigitOrUpper(BYTE(text[0]))) return BYTE(text[0]);
        return 0;
    }
    WORD code = 0;
    if (IsCaretKey(text)) return CaretKeyCode(text, code) ? code : 0;
    // Only the first byte counts for other texts. The cast to BYTE keeps characters above 127 from
    // turning into negative values.
    return text.empty() ? 0 : BYTE(text[0]);
}

bool CAccelItem::IsCaretKey(const std::string& text) {
    return !text.empty() && text[0] == '^';
}

bool CAccelItem::CaretKeyCode(const std::string& text, WORD& code) {
    if (text.size() != 2 || text[0] != '^') return false;
    const char c = AsciiUpperChar(text[1]);
    const bool letter = c >= 'A' && c <= 'Z';
    // strchr also finds the terminating zero of its string, so a zero character has to be refused
    // separately.
    if (!letter && (c == '\0' || std::strchr("@[\\]^_", c) == nullptr)) return false;
    // "^[" gives 91 - 64 = 27. "^@" gives 0, so the return value, not the code, tells whether the
    // key was accepted.
    code = WORD(BYTE(c) - 64);
    return true;
}

bool CAccelItem::CheckKeyText(const std::string& text, std::string* message) {
    WORD code = 0;
    // Texts without a leading caret pass unexamined, an empty one included. The message is written
    // only on refusal and may be null when the caller needs just the answer.
    if (!IsCaretKey(text) || CaretKeyCode(text, code)) return true;
    if (message)
        *message = "The accelerator key \"" + text +
                   "\" is not valid: a caret takes a letter or one of @ [ \\ ] ^ _.";
    return false;
}

bool CAccelItem::SetSourceKey(WORD key, WORD flags) {
    // The options go first because HasVirtKey reads them back from this text to choose the key's
    // spelling. Code 0x70 becomes "VK_F1" with VIRTKEY and "p" without it; in the other order the
    // key would follow the entry's old options.
    FlagsPiece.GetSource().SetText(FlagsText(flags));
    KeyPiece.GetSource().SetText(KeyText(key, HasVirtKey(false)));
    entryKey = key;
    return true;
}

void CAccelItem::SetSourcePieces(const CTextPiece& key, const CTextPiece& flags) {
    // Both pieces are replaced whole by new ones, so each must be given the owner again.
    KeyPiece = CTransPiece(key);
    KeyPiece.SetOwner(GetOwner());
    FlagsPiece = CTransPiece(flags);
    FlagsPiece.SetOwner(GetOwner());
    // The numeric key is derived from the script text here, while SetSourceKey stores the code it
    // was given.
    entryKey = KeyFromText(key.GetText());
}

std::pair<WORD, WORD> CAccelItem::GetSourceKey() const {
    return {KeyFromText(KeyPiece.GetSource().GetText()), FlagsFromText(FlagsPiece.GetSource().GetText())};
}

std::pair<WORD, WORD> CAccelItem::GetTargetKey() const {
    return {KeyFromText(KeyPiece.GetTarget().GetText()), FlagsFromText(FlagsPiece.GetTarget().GetText())};
}

void CAccelItem::SetTargetKey(const CRunContext& run, WORD key, WORD flags) {
    // The spelling follows the flags passed in, not the options the target holds at this moment.
    const std::string keyText = KeyText(key, (flags & AccelVirtKey) != 0);
    const std::string flagsText = FlagsText(flags);
    if (run.Project()) {
        // The low 16 bits of a locale id are its language id; the sort order above them is
        // dropped.
        const LCID language = run.TargetLcid() & 0xFFFF;
        KeyPiece.SetTarget(run, TargetPiece(keyText, language));
        FlagsPiece.SetTarget(run, TargetPiece(flagsText, language));
    } else {
        // Without a project the target texts are written directly, so the Translated flag has to
        // be set by hand and no language is assigned.
        KeyPiece.GetTarget().SetText(keyText);
        KeyPiece.GetFlags().Set(Translated);
        FlagsPiece.GetTarget().SetText(flagsText);
        FlagsPiece.GetFlags().Set(Translated);
    }
}

bool CAccelItem::SetTargetPieces(const CRunContext& run, const CTextPiece& key, const CTextPiece& flags) {
    // The test comes before either piece is written, so a refused key leaves both the key and the
    // options as they were.
    if (!CheckKeyText(key.GetText(), nullptr)) return false; // a caret key without a control code
    CTextPiece k = key, f = flags;
    if (run.Project()) {
        k.SetLanguage(run.TargetLcid() & 0xFFFF);
        f.SetLanguage(run.TargetLcid() & 0xFFFF);
    }
    FlagsPiece.SetTarget(run, f);
    KeyPiece.SetTarget(run, k);
    modified = true;
    return true;
}

std::pair<CTextPiece, CTextPiece> CAccelItem::GetSourcePieces() const {
    return {KeyPiece.GetSource(), FlagsPiece.GetSource()};
}

std::pair<CTextPiece, CTextPiece> CAccelItem::GetTargetPieces() const {
    return {KeyPiece.GetTarget(), FlagsPiece.GetTarget()};
}

bool CAccelItem::FlagsContain(bool target, const char* word) const {
    const std::string& text = target ? FlagsPiece.GetTarget().GetText() : FlagsPiece.GetSource().GetText();
    return text.find(word) != std::string::npos;
}

void CAccelItem::AddReplacements(IReplacementSet& set) {
    AddFlagsReplacement(set);
    AddKeyReplacement(set);
}

void CAccelItem::AddFlagsReplacement(IReplacementSet& set) {
    const CTextPiece& source = FlagsPiece.GetSource();
    // Options without a translation, or whose source has no place in the files of this set, leave
    // the script as it stands.
    if (!FlagsPiece.IsTranslated() || !source.HasPosition(set.Context().Files())) return;
    CTextPiece target = FlagsPiece.GetTarget();
    // An entry without options has an empty span after its command id: the options need their comma.
    if (source.GetText().empty() && !target.GetText().empty()) target.SetText(", " + target.GetText());
    set.AddReplacement(source, target);
}

// Source and target may differ in whether the script quotes them, and the source span covers only
// what lies between quotes. Each mix is handled below; when both are bare, span and target go out
// unchanged.
void CAccelItem::AddKeyReplacement(IReplacementSet& set) {
    const CTextPiece& source = KeyPiece.GetSource();
    if (!KeyPiece.IsTranslated() || !source.HasPosition(set.Context().Files())) return;
    const bool sourceQuoted = IsQuotedKey(source.GetText());
    const bool targetQuoted = IsQuotedKey(KeyPiece.GetTarget().GetText());
    CTextPiece span = source;
    CTextPiece target = KeyPiece.GetTarget();
    if (sourceQuoted && !targetQuoted) {
        // The span lies between the quotes: it takes them in, for a key name in place of a character.
        span.SetPosition(source.GetStartLine(), source.GetEndLine(), source.GetStartOffset() - 1,
                         source.GetEndOffset() + 1);
        // The span's text must match its widened range: source C becomes "C" with its quotes, and
        // a target such as VK_F1 then replaces all three characters.
        span.SetText(QuotedKey(source.GetText()));
    } else if (!sourceQuoted && targetQuoted) {
        // The bare source has no quotes in the script to reuse, so the target brings its own:
        // VK_F1 is replaced by "C", quotes included.
        target.SetText(QuotedKey(target.GetText()));
    } else if (sourceQuoted) {
        // The quotes in the script stay, so the target is escaped and then stripped of its outer
        // pair. A backslash goes out as two backslashes.
        const std::string quoted = QuotedKey(target.GetText());
        target.SetText(quoted.substr(1, quoted.size() - 2));
    }
    set.AddReplacement(span, target);
}

bool CAccelItem::IsQuotedKey(const std::string& text) {
    // "C" and "^C" are quoted; "VK_F1" and a number such as 10 are not. An empty text counts as
    // bare.
    return text.size() == 1 || (text.size() == 2 && text[0] == '^');
}

std::string CAccelItem::QuotedKey(const std::string& key) {
    std::string quoted = "\"";
    for (char c : key) {
        // Both escapes put an extra copy of the character in front of it, so a key that is a
        // single quote mark comes out as four quote marks.
        if (c == '"') quoted += '"';
        if (c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

void CAccelItem::AlignFrom(const CRunContext& run, const CAccelItem& counterpart) {
    if (IsLockedEntry()) return; // a Locked entry keeps its translation
    // The source of the counterpart is read, not its target: the counterpart stands in the
    // translated table, where the translated key is the source text. A lock on either of the two
    // pieces above keeps both from changing.
    auto [key, flags] = counterpart.GetSourceKey();
    SetTargetKey(run, key, flags);
}

void CAccelItem::TakeOverFrom(const CRunContext& run, const CAccelItem& previous) {
    if (!previous.IsTranslated() || IsLockedEntry()) return;
    auto [key, flags] = previous.GetTargetKey();
    // A target key that reads as 0, such as an empty text, is replaced by the previous source key,
    // and the target options stay. Only when the source key is 0 as well do the options come from
    // the source too.
    if (key == 0) {
        auto [sourceKey, sourceFlags] = previous.GetSourceKey();
        key = sourceKey;
        if (key == 0) flags = sourceFlags;
    }
    SetTargetKey(run, key, flags);
}

// --- CAccelResource ---------------------------------------------------------------------------------

CAccelResource::CAccelResource(int conditional, const CTextPiece& identifier)
    : CResourceObject(conditional, identifier) {
    m_typeCode = TypeAccelerator;
}

CAccelItem* CAccelResource::AddEntry(std::unique_ptr<CAccelItem> entry) {
    entry->SetOwner(this);
    entry->KeyPiece.SetOwner(this);
    entry->FlagsPiece.SetOwner(this);
    Entries.push_back(std::move(entry));
    // The table owns the entry from here on. The returned pointer stays valid when Entries grows,
    // since only the owning pointers move.
    return Entries.back().get();
}

void CAccelResource::UpdateFlags() {
    DWORD bits = 0;
    for (const auto& e : Entries) {
        for (const CTransPiece* p : {&e->FlagsPiece, &e->KeyPiece}) {
            const DWORD f = p->GetFlags().GetBits();
            // A piece with no flag at all counts as Untranslated, so a table with one translated
            // and one untouched piece shows both states. An empty table gets 0.
            bits |= f ? f : DWORD(Untranslated);
        }
    }
    m_flags.SetBits(bits);
}

void CAccelResource::SetLocked(bool on) {
    for (auto& e : Entries)
        e->SetLocked(on);
    m_modified = true;
}

void CAccelResource::SetFinalized(bool on) {
    for (auto& e : Entries)
        e->SetFinalized(on);
    m_modified = true;
}

void CAccelResource::SetSourceEqualsTarget(const CRunContext& run) {
    for (auto& e : Entries)
        e->SetSourceEqualsTarget(run);
    m_modified = true;
}

void CAccelResource::Align(CResourceObject& translated, CUpdateList& counts, bool) {
    auto* other = dynamic_cast<CAccelResource*>(&translated);
    if (!other) return;
    const CRunContext& run = counts.Context();
    const Groups mine = GroupById(Entries), theirs = GroupById(other->Entries);
    const bool report = ReportNotMatching(run);
    const CResourceKey key = GetKey();
    // Only ids that occur once on each side are paired, because nothing tells which of several
    // entries with one id belong together. Ids found only in the translated table are passed over
    // without a message.
    for (const std::string& id : mine.order) {
        const auto& here = mine.byId.at(id);
        auto it = theirs.byId.find(id);
        if (it == theirs.byId.end()) {
            if (report)
                LogMessage(
                    run,
                    resmodel::Format(LoadResString(IDS_ACCELERATOR_ID_NOT_FOUND_IN_TRANSLATION).c_str(),
                                     id.c_str()) +
                        resmodel::MessageSuffix(*this),
                    &key);
        } else if (here.size() == 1 && it->second.size() == 1) {
            // An entry that already has a translation keeps it unless the run allows overwriting;
            // AlignFrom still refuses a locked one.
            if (!(here[0]->IsTranslated() && !OverwriteTranslations(run)))
                here[0]->AlignFrom(run, *it->second[0]);
        } else if (report) {
            LogMessage(run,
                       resmodel::Format(LoadResString(IDS_ACCELERATOR_ID_AMBIGUOUS).c_str(), id.c_str()) +
                           resmodel::MessageSuffix(*this),
                       &key);
        }
    }
    m_modified = true;
}

void CAccelResource::UpdateFrom(CResourceObject& previous, CUpdate& update) {
    if (auto* other = dynamic_cast<CAccelResource*>(&previous)) {
        const Groups mine = GroupById(Entries), theirs = GroupById(other->Entries);
        for (const std::string& id : mine.order) {
            auto it = theirs.byId.find(id);
            if (it == theirs.byId.end()) continue;
            std::vector<bool> taken(it->second.size(), false);
            for (CAccelItem* entry : mine.byId.at(id)) {
                for (std::size_t i = 0; i < it->second.size(); ++i) {
                    // Within one id the decoded source key and flags must be equal, so the
                    // position in the table does not matter, nor does the order of the options. An
                    // entry whose source key changed since the previous version takes nothing
                    // over.
                    if (taken[i] || it->second[i]->GetSourceKey() != entry->GetSourceKey()) continue;
                    taken[i] = true;
                    entry->TakeOverFrom(update.Context(), *it->second[i]);
                }
            }
        }
    }
    m_modified = true;
}

bool CAccelResource::HasTranslation(IProjectStorage*) {
    return std::any_of(Entries.begin(), Entries.end(),
                       [](const auto& entry) { return entry->IsTranslated(); });
}

void CAccelResource::Untranslate(const CRunContext&) {
    for (auto& e : Entries) {
        // Locks count for each text separately here, unlike in AlignFrom: with a locked key and
        // unlocked options, only the options lose their translation. The entry is marked as
        // modified in either case.
        for (CTransPiece* p : {&e->KeyPiece, &e->FlagsPiece}) {
            if (p->IsLocked()) continue; // a Locked text is never changed by untranslate
            p->Untranslate();
            p->GetFlags().Clear(Translated);
        }
        e->modified = true;
    }
    m_modified = true;
}

void CAccelResource::NumberItems(CItemCounters& counters) {
    // The methods that change the entries set m_modified without touching the combined flags, so
    // these are brought up to date before the numbers are given.
    if (m_modified) UpdateFlags();
    for (auto& e : Entries)
        e->SetItemNumber(counters.accelEntries++);
}

bool CAccelResource::IsSameResource(const CResourceObject& other) const {
    if (!CResourceObject::IsSameResource(other)) return false;
    const auto* o = dynamic_cast<const CAccelResource*>(&other);
    if (!o || o->Entries.size() != Entries.size()) return false;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        // Key code and command id position by position.
        if (Entries[i]->GetSourceKey().first != o->Entries[i]->GetSourceKey().first ||
            Entries[i]->IdPiece.GetText() != o->Entries[i]->IdPiece.GetText())
            return false;
    }
    return true;
}

int CAccelResource::GetMatchScore(const CResourceObject& other, const CFileTable& files) const {
    int score = CResourceObject::GetMatchScore(other, files);
    if (score < MatchThreshold) return score;
    // The bits of MatchBase are taken out and come back only when all entries find a partner by
    // id. A differing entry count or one unmatched id returns the score without them.
    score &= ~MatchBase;
    const auto* o = dynamic_cast<const CAccelResource*>(&other);
    if (!o || o->Entries.size() != Entries.size()) return score;
    std::vector<bool> taken(Entries.size(), false);
    for (const auto& e : Entries) {
        bool found = false;
        for (std::size_t i = 0; i < o->Entries.size() && !found; ++i) {
            // Each partner is used once, so repeated ids must occur equally often on both sides.
            // Ids A, A, B match A, B, A in any order, but not A, B, B, where the second A finds
            // nothing left. Two empty tables match.
            if (taken[i] || !e->IdPiece.MatchesPieceNoCase(o->Entries[i]->IdPiece)) continue;
            taken[i] = found = true;
        }
        if (!found) return score;
    }
    return score | MatchBase;
}

void CAccelResource::AddReplacements(IReplacementSet& set) {
    for (auto& e : Entries)
        e->AddReplacements(set);
}

void CAccelResource::VisitItemMarks(CItemMarkVisitor& visitor) {
    // Only the marks of the entries are handed over; the table's own m_modified is not among them.
    for (const auto& entry : Entries)
        visitor.Mark(entry->modified);
}
