#include "model/stringtable.h"

#include "model/dialogitem.h"
#include "model/settingswitches.h"
#include "model/update.h"

CStringTableString::CStringTableString(int conditional, const CTextPiece& identifier, const CTextPiece& text)
    : CResourceObject(conditional, identifier), text_(text) {
    typeCode_ = TypeStringTable;
    text_.SetOwner(this);
}

void CStringTableString::UpdateFlags() {
    flags_.SetBits(text_.GetFlags().GetBits());
    if (text_.TestFlags(0))
        flags_.Set(Untranslated);
}

CResourceKey CStringTableString::GetKey() const {
    return CResourceKey(fileId_ * 2 + (conditional_ ? 1 : 0), number_, typeCode_);
}

void CStringTableString::SetLocked(bool on) {
    text_.SetLocked(on);
    modified_ = true;
}

void CStringTableString::SetFinalized(bool on) {
    text_.SetFinalized(on);
    modified_ = true;
}

void CStringTableString::SetSourceEqualsTarget() {
    text_.SetSourceEqualsTarget();
    modified_ = true;
}

void CStringTableString::Align(CResourceObject& translated, CUpdateList& counts, bool) {
    auto* counterpart = dynamic_cast<CStringTableString*>(&translated);
    if (!counterpart)
        return;
    if (modified_)
        UpdateFlags();
    if (flags_.Test(Translated) && !IsSwitchOn(switches::Translating::OverwriteTranslations))
        return;
    text_.AlignTarget(counterpart->text_.GetSource(), counts);
    modified_ = true;
}

bool CStringTableString::Leverage(ILeverageMemory& memory) {
    bool result = text_.Leverage(memory, GetTextUnit());
    modified_ = true;
    return result;
}

void CStringTableString::UpdateFrom(CResourceObject& previous, CUpdate& update) {
    auto* entry = dynamic_cast<CStringTableString*>(&previous);
    if (!entry)
        return;
    text_.TakeOverFrom(entry->text_, update, GetTextUnit(), true);
    modified_ = true;
}

void CStringTableString::PseudoTranslate(IPseudoTranslator& translator) {
    text_.PseudoTranslate(translator);
    modified_ = true;
}

void CStringTableString::Untranslate() {
    text_.Untranslate();
    modified_ = true;
}

void CStringTableString::CountWords(CWordCountMap& map) { text_.CountWords(map); }

int CStringTableString::GetWordCount(bool all) {
    if (all)
        return text_.GetWordCount(true);
    if (!modified_ && cachedWordCount_ != 0)
        return cachedWordCount_;
    cachedWordCount_ = text_.GetWordCount(false);
    return cachedWordCount_;
}

int CStringTableString::GetChangedWordCount() { return text_.GetChangedWordCount(); }

void CStringTableString::AddToMemory(ILeverageMemory& memory) { text_.AddToMemory(memory, GetTextUnit()); }

void CStringTableString::QualityCheck(CQA& checker) {
    const std::string suffix = resmodel::MessageSuffix(*this);
    const CResourceKey key = GetKey();
    checker.CheckText(key, suffix, text_, &text_.GetTarget());
    checker.CheckVariables(key, suffix, text_, text_.GetTarget());
    if (checker.stringMaxLength)
        checker.CheckLength(key, suffix, text_, &text_.GetTarget(), -1);
}

void CStringTableString::NumberItems(CItemCounters&) {
    if (modified_)
        UpdateFlags();
    GetWordCount(false);
}

bool CStringTableString::IsSameResource(const CResourceObject& other) const {
    if (!CResourceObject::IsSameResource(other))
        return false;
    const auto* entry = dynamic_cast<const CStringTableString*>(&other);
    return entry && text_.IsSamePosition(entry->text_);
}

std::unique_ptr<CResourceObject> CStringTableString::CreateConditionalCopy() {
    auto copy = std::make_unique<CStringTableString>(conditional_, identifier_, CTextPiece());
    copy->text_.CopyTranslation(text_);
    if (modified_)
        UpdateFlags();
    copy->SetLocked(flags_.Test(Locked));
    return copy;
}

void CStringTableString::AddReplacements(IReplacementSet& set) { text_.AddReplacement(set); }

void CStringTableString::ApplyUpdate(const CTextPiece& target) {
    CUpdateList scratch;
    text_.AlignTarget(target, scratch);
    modified_ = true;
}

bool CStringTableString::HasHotkey() const { return !GetHotkey(text_.GetText()).key.empty(); }

bool CStringTableString::HasFormatParams() const {
    std::string rest = text_.IsTranslated() ? text_.GetTarget().GetSymbolOrText() : text_.GetSymbolOrText();
    for (;;) {
        std::size_t p = rest.find('%');
        if (p == std::string::npos || p + 1 == rest.size())
            return false;
        if (rest[p + 1] != '%')
            return true;
        if (p + 2 == rest.size())
            return false;
        rest = rest.substr(p + 2);
    }
}

CHashDefineResource::CHashDefineResource(int conditional, const CTextPiece& identifier, const CTextPiece& text)
    : CStringTableString(conditional, identifier, text) {
    typeCode_ = TypeHashDefine;
}

int CHashDefineResource::GetMatchScore(const CResourceObject& other) const {
    int score = CStringTableString::GetMatchScore(other);
    if (score >= MatchThreshold) {
        const auto* entry = dynamic_cast<const CHashDefineResource*>(&other);
        if (entry && entry->state_ == state_)
            score += 1;
    }
    return score;
}

std::unique_ptr<CResourceObject> CHashDefineResource::CreateConditionalCopy() {
    auto copy = std::make_unique<CHashDefineResource>(conditional_, identifier_, CTextPiece());
    copy->text_.CopyTranslation(text_);
    if (modified_)
        UpdateFlags();
    copy->SetLocked(flags_.Test(Locked));
    return copy;
}
