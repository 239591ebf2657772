#include "model/coordinates.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "model/update.h"

namespace {

// The C run time's atoi of a text: blanks, a sign, decimal digits; anything else ends the number.
int AtoI(const std::string& text) {
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int NumberOf(const CTextPiece& piece) {
    return AtoI(piece.GetSymbolOrText());
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trimmed(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!IsBlank(c)) out += c;
    return out;
}

} // namespace

// --- CCoordinates ---

std::unique_ptr<CCoordinates> CCoordinates::CreateObject() {
    return std::make_unique<CCoordinates>();
}

void CCoordinates::SetValues(const CTextPiece& x, const CTextPiece& y, const CTextPiece& width,
                             const CTextPiece& height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
}

void CCoordinates::Clear() {
    m_x.Clear();
    m_y.Clear();
    m_width.Clear();
    m_height.Clear();
}

int CCoordinates::GetXValue() const {
    return NumberOf(m_x);
}
int CCoordinates::GetYValue() const {
    return NumberOf(m_y);
}
int CCoordinates::GetWidthValue() const {
    return NumberOf(m_width);
}
int CCoordinates::GetHeightValue() const {
    return NumberOf(m_height);
}

bool CCoordinates::IsZero() const {
    return GetXValue() == 0 && GetYValue() == 0 && GetWidthValue() == 0 && GetHeightValue() == 0;
}

bool CCoordinates::IsEqual(const CCoordinates& other) const {
    return m_x.MatchesPiece(other.m_x) && m_y.MatchesPiece(other.m_y) &&
           m_width.MatchesPiece(other.m_width) && m_height.MatchesPiece(other.m_height);
}

int CCoordinates::CountDifferent(const CCoordinates& other) const {
    int n = 0;
    const CTextPiece* mine[] = {&m_x, &m_y, &m_width, &m_height};
    const CTextPiece* theirs[] = {&other.m_x, &other.m_y, &other.m_width, &other.m_height};
    for (int i = 0; i < 4; ++i)
        if (Trimmed(mine[i]->GetSymbolOrText()) != Trimmed(theirs[i]->GetSymbolOrText())) ++n;
    return n;
}

float CCoordinates::Distance(const CCoordinates& other) const {
    if (IsEqual(other)) return 0.0f;
    const float weights[] = {1.0f, 1.0f, 0.1f, 10.0f};
    const int mine[] = {GetXValue(), GetYValue(), GetWidthValue(), GetHeightValue()};
    const int theirs[] = {other.GetXValue(), other.GetYValue(), other.GetWidthValue(),
                          other.GetHeightValue()};
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        float d = static_cast<float>(static_cast<long long>(mine[i]) - theirs[i]) * weights[i];
        sum += d * d;
    }
    float result = std::sqrt(sum);
    return result < 0.01f ? 0.0f : result;
}

bool CCoordinates::Intersects(const CCoordinates& other) const {
    const long long x1 = GetXValue(), y1 = GetYValue(), w1 = GetWidthValue(), h1 = GetHeightValue();
    const long long x2 = other.GetXValue(), y2 = other.GetYValue(), w2 = other.GetWidthValue(),
                    h2 = other.GetHeightValue();
    return x2 < x1 + w1 && x1 < x2 + w2 && y2 < y1 + h1 && y1 < y2 + h2;
}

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

void CTransCoord::SetTranslated(const CCoordinates& set) {
    CCoordinates result = GetSource();
    m_translatedEqualsSource = true;
    CTextPiece* out[] = {&result.GetX(), &result.GetY(), &result.GetWidth(), &result.GetHeight()};
    const CTextPiece* src[] = {&GetX(), &GetY(), &GetWidth(), &GetHeight()};
    const CTextPiece* in[] = {&set.GetX(), &set.GetY(), &set.GetWidth(), &set.GetHeight()};
    for (int i = 0; i < 4; ++i) {
        if (src[i]->GetText().empty()) continue;
        *out[i] = *in[i];
        if (!src[i]->MatchesPiece(*in[i])) m_translatedEqualsSource = false;
    }
    m_translated.Edit() = result;
    m_translatedPresent = true;
}

void CTransCoord::ApplyUpdate(const CCoordinates& set, CUpdateList& list) {
    CCoordinates copy = set; // the set may be our own translated set
    SetTranslated(copy);
    list.AddComparedSet(CountDifferent(copy));
}

void CTransCoord::AlignFrom(const CTransCoord& counterpart, CUpdateList& list) {
    ApplyUpdate(counterpart.HasTranslated() ? counterpart.GetTranslated() : counterpart.GetSource(), list);
}

void CTransCoord::Untranslate() {
    if (m_translated.IsPresent()) m_translated.Edit().Clear();
    m_translatedPresent = false;
}

// The set a previous version's control actually had: its translated set, or its source set when it
// was never given translated coordinates.
static const CCoordinates& EffectiveSet(const CTransCoord& previous) {
    return previous.HasTranslated() ? previous.GetTranslated() : previous.GetSource();
}

void CTransCoord::UpdateFrom(const CTransCoord& previous, CUpdate& update) {
    const CCoordinates& old = EffectiveSet(previous);
    if (IsEqual(previous.GetSource())) {
        SetTranslated(CCoordinates(old));
        update.AddToTotal(4);
        return;
    }
    CCoordinates t = GetSource();
    bool changed = false;
    const CCoordinates& prevSource = previous.GetSource();
    if (GetWidth().MatchesPiece(prevSource.GetWidth())) {
        t.GetWidth() = old.GetWidth();
        update.AddToTotal(1);
        changed = true;
    } else if (GetHeight().MatchesPiece(prevSource.GetHeight()) && GetWidthValue() != 0 &&
               GetWidthValue() < old.GetWidthValue()) {
        // A translation that needed more room keeps it when the source grew less.
        t.GetWidth() = old.GetWidth();
        update.AddToTotal(1);
        changed = true;
    }
    if (GetHeight().MatchesPiece(prevSource.GetHeight())) {
        t.GetHeight() = old.GetHeight();
        update.AddToTotal(1);
        changed = true;
    }
    if (GetX().MatchesPiece(prevSource.GetX()) && GetY().MatchesPiece(prevSource.GetY())) {
        t.GetX() = old.GetX();
        t.GetY() = old.GetY();
        update.AddToTotal(2);
        SetTranslated(t);
    } else if (changed) {
        SetTranslated(t);
    }
}

void CTransCoord::UpdateDialogFrom(const CTransCoord& previous, CUpdate& update) {
    if (m_translatedPresent) return;
    const CCoordinates& old = EffectiveSet(previous);
    if (IsEqual(previous.GetSource())) {
        SetTranslated(CCoordinates(old));
        update.AddToTotal(4);
        return;
    }
    CCoordinates t = GetSource();
    bool taken = false;
    if (GetHeight().MatchesPiece(previous.GetSource().GetHeight())) {
        t.GetHeight() = old.GetHeight();
        update.AddToTotal(1);
        taken = true;
    }
    if (GetWidth().MatchesPiece(previous.GetSource().GetWidth())) {
        t.GetWidth() = old.GetWidth();
        update.AddToTotal(1);
        taken = true;
    }
    if (taken) SetTranslated(t);
}

void CTransCoord::LeverageSize(ILeverageMemory& memory) {
    std::string width = GetWidth().GetSymbolOrText();
    std::string height = GetHeight().GetSymbolOrText();
    if (!memory.LeverageSize(width, height)) return;
    CCoordinates t = GetSource();
    CTextPiece w(GetWidth().GetLanguage());
    w.SetText(width);
    CTextPiece h(GetHeight().GetLanguage());
    h.SetText(height);
    t.GetWidth() = w;
    t.GetHeight() = h;
    SetTranslated(t);
}

void CTransCoord::PseudoTranslate(IPseudoTranslator& translator) {
    CCoordinates copy = GetSource();
    translator.TranslateCoordinates(copy);
    if (!copy.IsEqual(GetSource())) SetTranslated(copy);
}

void CTransCoord::QualityCheck(CQA& checker) {
    checker.CheckCoordinates(m_translatedPresent ? &m_translated.Get() : nullptr);
}

bool CTransCoord::AddReplacement(IReplacementSet& set) {
    const int count = m_xyOnly ? 2 : 4;
    const CCoordinates& translated = m_translated.Get();
    const CTextPiece* tr[] = {&translated.GetX(), &translated.GetY(), &translated.GetWidth(),
                              &translated.GetHeight()};
    const CTextPiece* src[] = {&GetX(), &GetY(), &GetWidth(), &GetHeight()};
    std::string text;
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const std::string source = WithoutBlanks(src[i]->GetSymbolOrText());
        std::string v = WithoutBlanks(tr[i]->GetSymbolOrText());
        if (v.empty()) v = source;
        changed = changed || v != source;
        if (i) text += ',';
        text += v;
    }
    // Coordinates the translation left as they were keep their bytes, whatever lies between them.
    if (!changed) return false;
    CTextPiece span = GetX();
    span.SetPosition(GetX().GetStartLine(), GetHeight().GetEndLine(), GetX().GetStartOffset(),
                     GetHeight().GetEndOffset());
    CTextPiece replacement(GetX().GetLanguage());
    replacement.SetText(text);
    return set.AddReplacement(span, replacement);
}

void CTransCoord::NormalizeSpan() {
    CTextPiece& h = GetHeight();
    if (h.GetEndLine() && h.GetEndOffset()) {
        m_xyOnly = false;
        return;
    }
    h.SetPosition(h.GetStartLine(), GetY().GetEndLine(), h.GetStartOffset(), GetY().GetEndOffset());
    m_xyOnly = true;
}

const CCoordinates& CTransCoord::InUse() const {
    const CCoordinates& translated = m_translated.Get();
    return translated.IsZero() ? GetSource() : translated;
}

bool CTransCoord::Intersects(const CTransCoord& other) const {
    return InUse().Intersects(other.InUse());
}

bool CTransCoord::Contains(const CTransCoord& other) const {
    return InUse().Contains(other.InUse());
}
