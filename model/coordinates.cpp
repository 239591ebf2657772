/*
 * Keeps the x, y, width and height of an item as texts with their places in the source, and beside
 * them a translated set that updates, pseudo-translation and size memory fill in. A set starts in
 * a packed form and moves to four full pieces when a value does not fit or a caller needs a piece
 * to edit; once pieces exist, they are what is read and written. CTransCoord is itself the source
 * set, and its translated set can simply stand for the source until one of them changes. So code
 * that writes source values must call BeforeValuesChange first. New translated values pass through
 * SetTranslated, and AddReplacement finally turns them into a replacement of the source text.
 */
#include "model/coordinates.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/arenascope.h"
#include "model/translationjournal.h"
#include "model/update.h"

namespace {

// The C run time's atoi of a text: blanks, a sign, decimal digits; anything else ends the number.
int AtoI(std::string_view view) {
    // A view need not end with a zero, which strtoll relies on, so the text is copied first.
    const std::string text(view);
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // Numbers out of range are clamped: "99999999999" gives INT_MAX instead of a cut-off value.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The result points into the caller's bytes. For a text of blanks alone, b meets e at the end and
// the result is empty.
std::string_view Trimmed(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

// Drops blanks inside the text too, so "1 2" becomes "12"; Trimmed would leave it as it is.
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (!IsBlank(c)) out += c;
    return out;
}

// PackSpan stores offsets in 16 bits, so 65535 is the largest that survives the cast.
constexpr std::uint32_t kPackedOffsetLimit = 0xFFFF;

using Value = CCoordinates::Value;
// The order matters: arrays written as x, y, width, height are indexed by these values, and
// AddReplacement takes the first two entries as the position.
constexpr Value kValues[] = {CCoordinates::ValueX, CCoordinates::ValueY, CCoordinates::ValueWidth,
                             CCoordinates::ValueHeight};

} // namespace

// --- CCoordinates ---

std::unique_ptr<CCoordinates> CCoordinates::CreateObject() {
    return std::make_unique<CCoordinates>();
}

// The pieces of the other set are never shared. If it has some, its packed fields may be out of
// date, so TakeValues reads the pieces instead and packs them again where they fit.
CCoordinates::CCoordinates(const CCoordinates& other)
    : m_baseLine(other.m_baseLine), m_language(other.m_language), m_fileKey(other.m_fileKey),
      m_characterMode(other.m_characterMode) {
    std::copy(std::begin(other.m_packed), std::end(other.m_packed), std::begin(m_packed));
    if (const CTextPiece* pieces = other.HeldPieces()) {
        const CTextPiece* in[] = {&pieces[0], &pieces[1], &pieces[2], &pieces[3]};
        TakeValues(in);
    }
}

CCoordinates& CCoordinates::operator=(const CCoordinates& other) {
    if (this == &other) return *this;
    // Must come before any write: a CTransCoord whose translated set stands for its source copies
    // the old values out here.
    BeforeValuesChange();
    if (CTextPiece* mine = HeldPieces()) {
        // Pieces once handed out stay where they are: the values are copied into them.
        for (Value v : kValues)
            mine[v] = other.PieceAt(v);
        return *this;
    }
    // This set has no pieces yet, so the other's pieces are packed if they fit and copied to the
    // heap if not.
    if (const CTextPiece* pieces = other.HeldPieces()) {
        const CTextPiece* in[] = {&pieces[0], &pieces[1], &pieces[2], &pieces[3]};
        TakeValues(in);
        return *this;
    }
    // Both sets are packed here, so the fields that the packed values depend on must move together
    // with them: spans count from m_baseLine, and texts take their language and mode from the set.
    std::copy(std::begin(other.m_packed), std::end(other.m_packed), std::begin(m_packed));
    m_baseLine = other.m_baseLine;
    m_language = other.m_language;
    m_fileKey = other.m_fileKey;
    m_characterMode = other.m_characterMode;
    return *this;
}

CCoordinates::~CCoordinates() {
    delete[] m_pieces.load(std::memory_order_relaxed);
}

// Makes the four pieces on first need, even on a const set. From then on the packed fields are no
// longer read, which is why readers such as ValueAt test HeldPieces first. Use PieceAt when a copy
// is enough, since it leaves the set packed.
CTextPiece* CCoordinates::Pieces() const {
    if (CTextPiece* pieces = HeldPieces()) [[likely]]
        return pieces;
    std::unique_ptr<CTextPiece[]> made(new CTextPiece[ValueCount]);
    for (Value v : kValues)
        made[v] = Unpacked(v);
    CTextPiece* expected = nullptr;
    // Several threads may get here at once. The exchange lets one of them publish its array; for
    // the others it puts the winner's pointer in `expected`, and their own array is freed by
    // `made`.
    if (m_pieces.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return made.release();
    return expected; // another thread made them first
}

// Rebuilds a full piece from a packed value and the language, mode and file key held once for the
// set. It sets no symbol, as Pack refuses values that have one.
CTextPiece CCoordinates::Unpacked(Value value) const {
    const CPackedValue& v = m_packed[value];
    CCodePageString text(std::string_view(v.text, v.length), m_language);
    text.SetCharacterMode(m_characterMode);
    CTextPiece piece;
    piece.SetText(text);
    const CSpan span = PackedSpan(v);
    piece.SetPosition(span.startLine, span.endLine, span.startOffset, span.endOffset);
    piece.SetFileKey(m_fileKey);
    return piece;
}

bool CCoordinates::FitsPacked(std::uint32_t base, const CSpan& span) {
    return span.startOffset <= kPackedOffsetLimit && span.endOffset <= kPackedOffsetLimit &&
           span.startLine >= base && span.startLine - base <= kPackedLinesLimit &&
           span.endLine >= span.startLine && span.endLine - span.startLine <= kPackedLinesLimit;
}

void CCoordinates::PackSpan(CPackedValue& out, const CSpan& span) const {
    out.startLines = static_cast<std::uint8_t>(span.startLine - m_baseLine);
    out.endLines = static_cast<std::uint8_t>(span.endLine - span.startLine);
    out.startOffset = static_cast<std::uint16_t>(span.startOffset);
    out.endOffset = static_cast<std::uint16_t>(span.endOffset);
}

CCoordinates::CSpan CCoordinates::PackedSpan(const CPackedValue& v) const {
    const std::uint32_t startLine = m_baseLine + v.startLines;
    return {startLine, v.startOffset, startLine + v.endLines, v.endOffset};
}

// Returns a copy and makes no pieces, so reading a value this way keeps the set packed.
CTextPiece CCoordinates::PieceAt(Value value) const {
    if (const CTextPiece* pieces = HeldPieces()) return pieces[value];
    return Unpacked(value);
}

// Packs all four values or none. Language, character mode and file key are held once for the set,
// so the four must agree on them, and x gives the base line: a y that starts on an earlier line
// than x makes it fail.
bool CCoordinates::Pack(const CTextPiece* const pieces[ValueCount]) {
    const CCodePageString& first = pieces[0]->GetCodePageString();
    const std::uint32_t base = pieces[0]->GetStartLine();
    auto spanOf = [](const CTextPiece& p) -> CSpan {
        return {p.GetStartLine(), p.GetStartOffset(), p.GetEndLine(), p.GetEndOffset()};
    };
    // Everything is checked before the first write, so that a refusal leaves the set as it was and
    // TakeValues can fall back to pieces.
    for (Value v : kValues) {
        const CTextPiece& p = *pieces[v];
        if (p.IsSymbol() || p.GetText().size() > kPackedText || p.GetLanguage() != first.GetLanguage() ||
            p.GetCodePageString().GetCharacterMode() != first.GetCharacterMode() ||
            p.GetFileKey() != pieces[0]->GetFileKey() || !FitsPacked(base, spanOf(p)))
            return false;
    }
    // Has to be set before the loop, since PackSpan counts from it.
    m_baseLine = base;
    for (Value v : kValues) {
        const CTextPiece& p = *pieces[v];
        CPackedValue& out = m_packed[v];
        out = CPackedValue();
        std::memcpy(out.text, p.GetText().data(), p.GetText().size());
        out.length = static_cast<std::uint8_t>(p.GetText().size());
        PackSpan(out, spanOf(p));
    }
    m_language = first.GetLanguage();
    m_characterMode = first.GetCharacterMode();
    m_fileKey = pieces[0]->GetFileKey();
    return true;
}

// Stores the values in the form the set allows: into pieces it already has, else packed, else in
// new pieces. It does not call BeforeValuesChange; that is left to the callers that change an
// existing set.
void CCoordinates::TakeValues(const CTextPiece* const pieces[ValueCount]) {
    if (CTextPiece* mine = HeldPieces()) {
        for (Value v : kValues)
            mine[v] = *pieces[v];
        return;
    }
    if (Pack(pieces)) return;
    std::unique_ptr<CTextPiece[]> made(new CTextPiece[ValueCount]);
    for (Value v : kValues)
        made[v] = *pieces[v];
    // No array is lost here, as held pieces were dealt with above. The release order makes the
    // filled pieces visible before the pointer to them.
    m_pieces.store(made.release(), std::memory_order_release);
}

void CCoordinates::SetValues(const CTextPiece& x, const CTextPiece& y, const CTextPiece& width,
                             const CTextPiece& height) {
    BeforeValuesChange();
    const CTextPiece* in[] = {&x, &y, &width, &height};
    TakeValues(in);
}

// Pieces already made are emptied in place and stay allocated, so references to them remain valid.
void CCoordinates::Clear() {
    BeforeValuesChange();
    if (CTextPiece* mine = HeldPieces()) {
        for (Value v : kValues)
            mine[v].Clear();
        return;
    }
    // As CTextPiece::Clear: language and character mode stay.
    for (CPackedValue& v : m_packed)
        v = CPackedValue();
    // Spans count from the base line, so a base left over would give the emptied values a line of
    // the old text.
    m_baseLine = 0;
    m_fileKey = 0;
}

// Returns views into the set's own bytes without making pieces. They must not be kept across a
// change of the values. The symbol pointer is null for a value that has no symbol.
CCoordinates::CValueView CCoordinates::ValueAt(Value value) const {
    if (const CTextPiece* pieces = HeldPieces()) {
        const CTextPiece& p = pieces[value];
        return {p.GetText().view(), p.IsSymbol() ? &p.GetSymbol() : nullptr};
    }
    const CPackedValue& v = m_packed[value];
    return {std::string_view(v.text, v.length), nullptr};
}

CCoordinates::CSpan CCoordinates::SpanAt(Value value) const {
    if (const CTextPiece* pieces = HeldPieces()) {
        const CTextPiece& p = pieces[value];
        return {p.GetStartLine(), p.GetStartOffset(), p.GetEndLine(), p.GetEndOffset()};
    }
    return PackedSpan(m_packed[value]);
}

// Moves one value's place and leaves its text alone.
void CCoordinates::SetSpanAt(Value value, const CSpan& span) {
    BeforeValuesChange();
    if (!HeldPieces() && FitsPacked(m_baseLine, span)) {
        PackSpan(m_packed[value], span);
        return;
    }
    Pieces()[value].SetPosition(span.startLine, span.endLine, span.startOffset, span.endOffset);
}

// Matches when either the text or the symbol of one side equals either of the other's. The
// comparison is exact, so " 10" and "10" do not match, and places, language and file are ignored.
bool CCoordinates::ValueMatches(Value value, const CCoordinates& other) const {
    const CValueView mine = ValueAt(value), theirs = other.ValueAt(value);
    auto matches = [&](std::string_view text) {
        return mine.text == text || (mine.symbol && mine.symbol->view() == text);
    };
    return matches(theirs.text) || (theirs.symbol && matches(theirs.symbol->view()));
}

// Much stricter than ValueMatches, because TakeTranslated drops the piece when this returns true:
// whatever differs, even the place alone, has to be noticed here or it would be lost.
bool CCoordinates::HoldsExactly(Value value, const CTextPiece& piece) const {
    const CSpan span = SpanAt(value);
    if (span.startLine != piece.GetStartLine() || span.startOffset != piece.GetStartOffset() ||
        span.endLine != piece.GetEndLine() || span.endOffset != piece.GetEndOffset())
        return false;
    if (const CTextPiece* pieces = HeldPieces()) {
        const CTextPiece& mine = pieces[value];
        return mine.GetText().view() == piece.GetText().view() && mine.IsSymbol() == piece.IsSymbol() &&
               mine.GetSymbol().view() == piece.GetSymbol().view() &&
               mine.GetLanguage() == piece.GetLanguage() &&
               mine.GetCodePageString().GetCharacterMode() == piece.GetCodePageString().GetCharacterMode() &&
               mine.GetTextPage() == piece.GetTextPage() && mine.GetFileKey() == piece.GetFileKey();
    }
    // A packed value unpacks without a symbol and without a text page set, so a piece that has
    // either cannot be the same.
    const CPackedValue& v = m_packed[value];
    return std::string_view(v.text, v.length) == piece.GetText().view() && !piece.IsSymbol() &&
           m_language == piece.GetLanguage() &&
           m_characterMode == piece.GetCodePageString().GetCharacterMode() && piece.GetTextPage() == 0 &&
           m_fileKey == piece.GetFileKey();
}

// The number is parsed from the text at each call. A value that does not begin with a number reads
// as 0, and "12abc" reads as 12.
int CCoordinates::GetXValue() const {
    return AtoI(ValueAt(ValueX).SymbolOrText());
}
int CCoordinates::GetYValue() const {
    return AtoI(ValueAt(ValueY).SymbolOrText());
}
int CCoordinates::GetWidthValue() const {
    return AtoI(ValueAt(ValueWidth).SymbolOrText());
}
int CCoordinates::GetHeightValue() const {
    return AtoI(ValueAt(ValueHeight).SymbolOrText());
}

// Works on the parsed numbers, so empty values and texts that are no numbers count as zero too.
bool CCoordinates::IsZero() const {
    return GetXValue() == 0 && GetYValue() == 0 && GetWidthValue() == 0 && GetHeightValue() == 0;
}

// Compares texts and not numbers: "010" and "10" make the sets unequal.
bool CCoordinates::IsEqual(const CCoordinates& other) const {
    for (Value v : kValues)
        if (!ValueMatches(v, other)) return false;
    return true;
}

// Gives 0 to 4. Blanks around a value do not count here, unlike in IsEqual, so sets that IsEqual
// calls different can still give 0.
int CCoordinates::CountDifferent(const CCoordinates& other) const {
    int n = 0;
    for (Value v : kValues)
        if (Trimmed(ValueAt(v).SymbolOrText()) != Trimmed(other.ValueAt(v).SymbolOrText())) ++n;
    return n;
}

// A weighted straight-line distance: x off by 3 and y by 4 gives 5, width off by 10 gives 1, and
// height off by 1 already gives 10.
float CCoordinates::Distance(const CCoordinates& other) const {
    if (IsEqual(other)) return 0.0f;
    const float weights[] = {1.0f, 1.0f, 0.1f, 10.0f};
    const int mine[] = {GetXValue(), GetYValue(), GetWidthValue(), GetHeightValue()};
    const int theirs[] = {other.GetXValue(), other.GetYValue(), other.GetWidthValue(),
                          other.GetHeightValue()};
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // Subtracting as long long keeps two far-apart ints from overflowing.
        float d = static_cast<float>(static_cast<long long>(mine[i]) - theirs[i]) * weights[i];
        sum += d * d;
    }
    float result = std::sqrt(sum);
    return result < 0.01f ? 0.0f : result;
}

// Rectangles that merely touch do not intersect: x 0 with width 10 against x 10 fails on 10 < 10.
// The sums are made in long long, as position plus size may exceed an int.
bool CCoordinates::Intersects(const CCoordinates& other) const {
    const long long x1 = GetXValue(), y1 = GetYValue(), w1 = GetWidthValue(), h1 = GetHeightValue();
    const long long x2 = other.GetXValue(), y2 = other.GetYValue(), w2 = other.GetWidthValue(),
                    h2 = other.GetHeightValue();
    return x2 < x1 + w1 && x1 < x2 + w2 && y2 < y1 + h1 && y1 < y2 + h2;
}

// The other rectangle must lie strictly inside on all four sides, so a set does not contain
// itself. At 0,0 with size 10,10 it contains 1,1 with size 8,8, but not 1,1 with size 9,9.
bool CCoordinates::Contains(const CCoordinates& other) const {
    const long long x1 = GetXValue(), y1 = GetYValue(), w1 = GetWidthValue(), h1 = GetHeightValue();
    const long long x2 = other.GetXValue(), y2 = other.GetYValue(), w2 = other.GetWidthValue(),
                    h2 = other.GetHeightValue();
    return x1 < x2 && x2 + w2 < x1 + w1 && y1 < y2 && y2 + h2 < y1 + h1;
}

// --- CTransCoord ---

std::unique_ptr<CTransCoord> CTransCoord::CreateObject() {
    return std::make_unique<CTransCoord>();
}

CTransCoord::CTransCoord(const CTransCoord& other)
    : CCoordinates(other), m_finalized(other.m_finalized),
      m_translatedEqualsSource(other.m_translatedEqualsSource),
      m_translatedPresent(other.m_translatedPresent), m_xyOnly(other.m_xyOnly),
      m_translatedIsSource(other.m_translatedIsSource) {
    // While the translated set stands for the source, a set still held in m_translated is left
    // over from earlier and is not copied.
    if (!m_translatedIsSource && other.m_translated)
        m_translated = CTranslatedSet::Make(other.m_translated.get());
}

CTransCoord& CTransCoord::operator=(const CTransCoord& other) {
    if (this == &other) return *this;
    // Our translated set is replaced below: it need not keep the source it may be.
    m_translatedIsSource = false;
    CCoordinates::operator=(other);
    m_finalized = other.m_finalized;
    m_translatedEqualsSource = other.m_translatedEqualsSource;
    m_translatedPresent = other.m_translatedPresent;
    m_xyOnly = other.m_xyOnly;
    // The source values were copied above, so the flag alone makes our translated set read like
    // the other's.
    if (other.m_translatedIsSource)
        m_translatedIsSource = true;
    else if (other.m_translated)
        EditTranslated() = other.m_translated->set;
    else if (m_translated)
        m_translated->set = CCoordinates(); // as a set never made reads
    return *this;
}

// One empty set for the whole program, so that a reference to it can be handed out without making
// a set per object.
const CCoordinates& CTransCoord::NoSet() {
    static const CCoordinates none;
    return none;
}

// While the translated set stands for the source, a change to the source would change the
// translation with it. Giving it a copy first keeps a translated x of "10" when the source x
// becomes "20".
void CTransCoord::BeforeValuesChange() {
    if (m_translatedIsSource) EditTranslated();
}

// Use this for writing to the translated set. It makes the set if there is none, and if the set
// stood for the source it is first filled with the source values, so that an edit of one value
// keeps the other three.
CCoordinates& CTransCoord::EditTranslated() {
    if (!m_translated) m_translated = CTranslatedSet::Make(nullptr);
    if (m_translatedIsSource) {
        m_translatedIsSource = false;
        m_translated->set = GetSource();
    }
    return m_translated->set;
}

// When all four values equal the source in every detail HoldsExactly compares, nothing is stored
// but the flag. A set made earlier stays allocated for later use, and its contents no longer
// count.
void CTransCoord::TakeTranslated(const CTextPiece* const values[ValueCount]) {
    bool same = true;
    for (Value v : kValues)
        same = same && HoldsExactly(v, *values[v]);
    if (same) {
        m_translatedIsSource = true;
        return;
    }
    m_translatedIsSource = false; // the values replace the set whole
    EditTranslated().SetValues(*values[ValueX], *values[ValueY], *values[ValueWidth], *values[ValueHeight]);
}

// Values that are empty in the source stay as the source has them, whatever `set` says. With
// source 10, 20 and two empty values, a set of 11, 20, 5, 5 gives 11, 20 and two empty values.
void CTransCoord::SetTranslated(const CCoordinates& set) {
    // Built from copies of the values: the sets stay packed, and `set` may be the translated set.
    CTextPiece out[] = {PieceAt(ValueX), PieceAt(ValueY), PieceAt(ValueWidth), PieceAt(ValueHeight)};
    m_translatedEqualsSource = true;
    for (Value v : kValues) {
        if (ValueAt(v).text.empty()) continue;
        out[v] = set.PieceAt(v);
        // Values skipped above have no say in this flag.
        if (!ValueMatches(v, set)) m_translatedEqualsSource = false;
    }
    const CTextPiece* values[] = {&out[ValueX], &out[ValueY], &out[ValueWidth], &out[ValueHeight]};
    TakeTranslated(values);
    // Set even when the values equal the source: it records that coordinates were given, not that
    // they differ.
    m_translatedPresent = true;
}

void CTransCoord::ApplyUpdate(const CCoordinates& set, CUpdateList& list) {
    CCoordinates copy = set; // the set may be our own translated set
    SetTranslated(copy);
    // Counts how the source differs from the set as it was passed in, which is why the copy is
    // used: SetTranslated may have rewritten the original.
    list.AddComparedSet(CountDifferent(copy));
}

void CTransCoord::AlignFrom(const CTransCoord& counterpart, CUpdateList& list) {
    ApplyUpdate(counterpart.HasTranslated() ? counterpart.GetTranslated() : counterpart.GetSource(), list);
}

// EditTranslated gives the set values of its own before Clear, so that the source is not emptied
// along with a translated set that stood for it.
void CTransCoord::Untranslate() {
    if (IsTranslatedMade()) EditTranslated().Clear();
    m_translatedPresent = false;
}

// The set a previous version's control actually had: its translated set, or its source set when it
// was never given translated coordinates.
static const CCoordinates& EffectiveSet(const CTransCoord& previous) {
    return previous.HasTranslated() ? previous.GetTranslated() : previous.GetSource();
}

// Carries the previous translation over value by value. A value whose source text did not change
// takes the old translated one, the others keep the new source, and the update's total grows by
// the number of values taken.
void CTransCoord::UpdateFrom(const CTransCoord& previous, CUpdate& update) {
    const CCoordinates& old = EffectiveSet(previous);
    if (IsEqual(previous.GetSource())) {
        SetTranslated(old);
        update.AddToTotal(4);
        return;
    }
    // Starts from the new source, so values not taken over below remain as the source now has
    // them.
    CCoordinates t = GetSource();
    bool changed = false;
    const CCoordinates& prevSource = previous.GetSource();
    if (ValueMatches(ValueWidth, prevSource)) {
        t.GetWidth() = old.PieceAt(ValueWidth);
        update.AddToTotal(1);
        // With an old translated width of 80, a new source width of 60 still gets 80, while one of
        // 90 stays at 90. This applies when the height's source is unchanged and the new width is
        // not 0.
        changed = true;
    } else if (ValueMatches(ValueHeight, prevSource) && GetWidthValue() != 0 &&
               GetWidthValue() < old.GetWidthValue()) {
        // A translation that needed more room keeps it when the source grew less.
        t.GetWidth() = old.PieceAt(ValueWidth);
        update.AddToTotal(1);
        changed = true;
    }
    if (ValueMatches(ValueHeight, prevSource)) {
        t.GetHeight() = old.PieceAt(ValueHeight);
        update.AddToTotal(1);
        changed = true;
    }
    // The position is taken as a pair: if the source moved x or y, the old translated x and y are
    // both left behind, as half of an old position would fit neither layout.
    if (ValueMatches(ValueX, prevSource) && ValueMatches(ValueY, prevSource)) {
        t.GetX() = old.PieceAt(ValueX);
        t.GetY() = old.PieceAt(ValueY);
        update.AddToTotal(2);
        SetTranslated(t);
    } else if (changed) {
        SetTranslated(t);
    }
}

// Does nothing when translated coordinates are already present. Unlike UpdateFrom, it takes over
// just the size once the source has changed, so the position always comes from the new source, and
// a wider old width is not kept if the source width changed.
void CTransCoord::UpdateDialogFrom(const CTransCoord& previous, CUpdate& update) {
    if (m_translatedPresent) return;
    const CCoordinates& old = EffectiveSet(previous);
    if (IsEqual(previous.GetSource())) {
        SetTranslated(old);
        update.AddToTotal(4);
        return;
    }
    CCoordinates t = GetSource();
    bool taken = false;
    if (ValueMatches(ValueHeight, previous.GetSource())) {
        t.GetHeight() = old.PieceAt(ValueHeight);
        update.AddToTotal(1);
        taken = true;
    }
    if (ValueMatches(ValueWidth, previous.GetSource())) {
        t.GetWidth() = old.PieceAt(ValueWidth);
        update.AddToTotal(1);
        taken = true;
    }
    if (taken) SetTranslated(t);
}

// Hands the source width and height to the memory as strings; when it accepts, the strings are
// read back as the translated size, while x and y stay those of the source.
void CTransCoord::LeverageSize(const CRunContext& run, ILeverageMemory& memory) {
    std::string width(ValueAt(ValueWidth).SymbolOrText());
    std::string height(ValueAt(ValueHeight).SymbolOrText());
    if (!memory.LeverageSize(run, width, height)) return;
    CCoordinates t = GetSource();
    // The new pieces take nothing but the language from the source value, not its symbol or its
    // place in the file.
    CTextPiece w(PieceAt(ValueWidth).GetLanguage());
    w.SetText(width);
    CTextPiece h(PieceAt(ValueHeight).GetLanguage());
    h.SetText(height);
    t.GetWidth() = w;
    t.GetHeight() = h;
    // Comes after the memory has accepted and before the set is changed, so a refusal notes
    // nothing and the state noted is the old one.
    NoteBeforeChange(*this);
    SetTranslated(t);
}

// The translator works on a copy, so the source is not touched. If it changes no value, nothing is
// noted and the set is not marked as translated.
void CTransCoord::PseudoTranslate(IPseudoTranslator& translator) {
    CCoordinates copy = GetSource();
    translator.TranslateCoordinates(copy);
    if (copy.IsEqual(GetSource())) return;
    NoteBeforeChange(*this);
    SetTranslated(copy);
}

void CTransCoord::QualityCheck(CQA& checker) {
    // The checker gets null when no translated coordinates are present.
    checker.CheckCoordinates(m_translatedPresent ? &GetTranslated() : nullptr);
}

// Writes the translated values as one text, such as "10,20,35,40", over the whole stretch from x
// to the last value. Returns false without adding anything when no value differs from the source
// once blanks are removed.
bool CTransCoord::AddReplacement(IReplacementSet& set) {
    const int count = m_xyOnly ? 2 : 4;
    const CCoordinates& translated = GetTranslated();
    std::string text;
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const std::string source = WithoutBlanks(ValueAt(kValues[i]).SymbolOrText());
        std::string v = WithoutBlanks(translated.ValueAt(kValues[i]).SymbolOrText());
        // A value without a translation falls back to the source, so an empty translated set
        // counts as unchanged.
        if (v.empty()) v = source;
        changed = changed || v != source;
        if (i) text += ',';
        text += v;
    }
    // Coordinates the translation left as they were keep their bytes, whatever lies between them.
    if (!changed) return false;
    CTextPiece span = PieceAt(ValueX);
    const CSpan x = SpanAt(ValueX), h = SpanAt(ValueHeight);
    // The stretch starts at x and ends at the height. With x and y alone this still holds, because
    // NormalizeSpan has given the height the end of y.
    span.SetPosition(x.startLine, h.endLine, x.startOffset, h.endOffset);
    CTextPiece replacement(span.GetLanguage());
    replacement.SetText(text);
    return set.AddReplacement(span, replacement);
}

// A height with no end line or end offset has no place in the source, so it borrows the end of y
// and m_xyOnly is set. Run it once for the spans read: a second run would find the borrowed end
// and clear m_xyOnly again.
void CTransCoord::NormalizeSpan() {
    const CSpan h = SpanAt(ValueHeight);
    if (h.endLine && h.endOffset) {
        m_xyOnly = false;
        return;
    }
    const CSpan y = SpanAt(ValueY);
    SetSpanAt(ValueHeight, {h.startLine, h.startOffset, y.endLine, y.endOffset});
    m_xyOnly = true;
}

// A translated set whose numbers are all zero counts as none, and the source is used.
const CCoordinates& CTransCoord::InUse() const {
    const CCoordinates& translated = GetTranslated();
    return translated.IsZero() ? GetSource() : translated;
}

// A translated set that is all zeros does not count as moved. Otherwise one differing text is
// enough, compared exactly, so "010" against "10" is a move.
bool CTransCoord::IsMoved() const {
    if (!HasTranslated()) return false;
    const CCoordinates& t = GetTranslated();
    const CCoordinates& s = GetSource();
    auto number = [](const CTextPiece& piece) { return short(std::atoi(piece.GetText().c_str())); };
    if (!(number(t.GetX()) || number(t.GetY()) || number(t.GetWidth()) || number(t.GetHeight())))
        return false;
    return t.GetX().GetText() != s.GetX().GetText() || t.GetY().GetText() != s.GetY().GetText() ||
           t.GetWidth().GetText() != s.GetWidth().GetText() ||
           t.GetHeight().GetText() != s.GetHeight().GetText();
}

// Each side picks its own set, so a translated rectangle may be compared with the source rectangle
// of an item that has no translation.
bool CTransCoord::Intersects(const CTransCoord& other) const {
    return InUse().Intersects(other.InUse());
}

bool CTransCoord::Contains(const CTransCoord& other) const {
    return InUse().Contains(other.InUse());
}
