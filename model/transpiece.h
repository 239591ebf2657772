#pragma once
// A translatable text: the source piece (the base), the target piece, the translation flags of the
// pair, and who set the target when. Every whole-project operation reaches the texts through the
// hooks below; the piece decides from its own flags whether to act, so Locked pieces are left
// alone piece by piece.
#include <atomic>
#include <ctime>
#include <memory>
#include <new>
#include <string>

#include "model/arenamade.h"
#include "model/engines.h"
#include "model/flags.h"
#include "model/raretext.h"
#include "model/textpiece.h"
#include "model/translatorname.h"
#include "model/wordcount.h"

class CRunContext;

class CArchive;

class CUpdate;
class CUpdateList;

class CTransPiece : public CTextPiece {
public:
    CTransPiece() = default;
    // Source = copy of the piece; flags 0; empty target; no owner.
    explicit CTransPiece(const CTextPiece& source) : CTextPiece(source) {}
    CTransPiece(const CTransPiece& other)
        : CTextPiece(other), m_flags(other.m_flags), m_translation(other.m_translation, other),
          m_owner(other.m_owner) {}
    // Copies source, flags, target, owner, extra text, time and translator.
    CTransPiece& operator=(const CTransPiece& other);
    ~CTransPiece() = default;

    static std::unique_ptr<CTransPiece> CreateObject();
    const char* GetClassName() const { return "CTransPiece"; }
    void WriteBody(CArchive& ar) const;
    void ReadBody(CArchive& ar);

    // --- hooks of the whole-project operations ---
    // Quality check of the pair: nothing to do at this level.
    void CheckTarget(CQA& checker);
    // A translated, placed piece registers its target over its source span.
    bool AddReplacement(IReplacementSet& set);
    // Takes a translation from a translated file or a previous version (not when Locked).
    void AlignTarget(const CTextPiece& target, CUpdateList& list);
    // Takes a translation given by hand or by an editor (not when Locked); true when it was taken.
    bool TakeTarget(const CRunContext& run, const CTextPiece& target);
    // True when handled or skipped, false when not leveraged. A translated piece takes the memory's
    // translation only while the command's Leverage settings overwrite translations.
    bool Leverage(const CRunContext& run, ILeverageMemory& memory, int kind);
    // Carries the translation over from the previous version of the resource.
    bool TakeOverFrom(const CTransPiece& previous, CUpdate& update, int kind, bool leverage);
    void PseudoTranslate(IPseudoTranslator& translator);
    // Adds the piece's words to the record of its source file and returns its source's words (0 for a
    // Locked or symbol piece, which adds none). `sourceWords`, when not 0, are the source's words as
    // counted before, which are not counted again.
    int CountWords(CWordCountMap& map, int sourceWords = 0);
    // The same count as for a piece that is not Locked, whatever its Locked flag; the piece is not changed.
    int CountUnlockedWords(CWordCountMap& map, int sourceWords = 0) const;
    void AddToMemory(ILeverageMemory& memory, int kind);
    // Clears the target and every flag (not when Locked).
    void Untranslate();
    // Words of the source; with all false, 0 for a piece that carries any state flag.
    int GetWordCount(bool all) const;
    // Whether the piece carries a state flag, with which only a count of all words counts it.
    bool HasStateFlag() const;
    // Words of an untranslated piece whose target differs from its source.
    int GetChangedWordCount() const;
    // Makes the target a copy of the source in the project's target language (not when Locked).
    void SetSourceEqualsTarget(const CRunContext& run);

    // --- target and flags ---
    // Copies source, target, extra text and flags; owner, time and translator stay.
    void CopyTranslation(const CTransPiece& other);
    // CopyTranslation from a new piece of `source`: the source is copied, the target emptied, the extra
    // text and the flags cleared.
    void TakeSource(const CTextPiece& source);
    // Target = copy of the piece; adds Translated; sets or clears SourceEqualsTarget by comparing;
    // stamps the time and the translator: the user logged in to the application of the command `run`.
    void SetTarget(const CRunContext& run, const CTextPiece& piece);
    // The same, naming the translator.
    void SetTarget(const CTextPiece& piece, const std::string& translator);
    void SetTranslated(bool on) { SetFlag(Translated, on); }
    void SetLeveraged(bool on) { SetFlag(Leveraged, on); }
    void SetFinalized(bool on) { SetFlag(Finalized, on); }
    void SetLocked(bool on) { SetFlag(Locked, on); }

    const CFlags& GetFlags() const { return m_flags; }
    CFlags& GetFlags() { return m_flags; }
    void SetFlags(DWORD bits) { m_flags.SetBits(bits); }
    // Every bit of the mask is set (mask 0: no bit at all).
    bool TestFlags(DWORD mask) const { return m_flags.Test(mask); }
    bool IsTranslated() const { return m_flags.Test(Translated); }
    bool IsLocked() const { return m_flags.Test(Locked); }
    bool IsFinalized() const { return m_flags.Test(Finalized); }
    bool IsLeveraged() const { return m_flags.Test(Leveraged); }

    const CTextPiece& GetSource() const { return *this; }
    CTextPiece& GetSource() { return *this; }
    const CTextPiece& GetTarget() const { return m_translation.Target(*this); }
    CTextPiece& GetTarget() { return m_translation.EditTarget(*this); }

    // The object that holds the piece (not owned).
    void* GetOwner() const { return m_owner; }
    void SetOwner(void* owner) { m_owner = owner; }
    const std::string& GetExtraText() const { return m_translation.Notes().ExtraText(); }
    void SetExtraText(std::string text) {
        if (!text.empty() || m_translation.HasNotes())
            m_translation.EditNotes(*this).SetExtraText(std::move(text));
    }
    // Time of the last SetTarget (0 until then) and the translator who was logged in.
    std::time_t GetTime() const { return m_translation.Notes().Time(); }
    void SetTime(std::time_t t) {
        if (t != 0 || m_translation.HasNotes()) m_translation.EditNotes(*this).SetTime(t);
    }
    // True when the notes hold texts of their own on the heap (an extra text, a translator's name the
    // process's table refused), whatever arena was in force when they were made.
    bool HoldsRareTexts() const {
        return m_translation.HasNotes() && m_translation.Notes().texts.IsPresent();
    }
    const std::string& GetTranslator() const { return m_translation.Notes().Translator(); }
    void SetTranslator(std::string_view name) {
        if (!name.empty() || m_translation.HasNotes()) m_translation.EditNotes(*this).SetTranslator(name);
    }

private:
    void SetFlag(DWORD flag, bool on) {
        if (on)
            m_flags.Set(flag);
        else
            m_flags.Clear(flag);
    }

    // The extra text, the time of the last SetTarget and the translator: only translated pieces have
    // them. Few pieces have an extra text, and a few translators name every target: every translated
    // piece of a big project has notes, so they are kept to 14 bytes.
    struct CNotes {
        // The texts that few notes have: an extra text, a translator's name that the process's table
        // of names refused (`translator` is then none), and a time that does not fit in place.
        struct CRareTexts {
            std::string extraText;
            std::string translator;
            std::time_t time = 0;
        };
        CRarePart<CRareTexts> texts;
        // Seconds since 1970 up to the year 2106 are kept in place; any other time (one before 1970, or
        // from a damaged or foreign file) is kept in the rare texts, and the word in place says so.
        static constexpr std::uint32_t kTimeApart = UINT32_MAX;
        std::uint32_t timeInPlace = 0;
        CTranslatorName translator;

        std::time_t Time() const {
            return timeInPlace == kTimeApart ? texts.Get().time : std::time_t(timeInPlace);
        }
        void SetTime(std::time_t t);
        const std::string& ExtraText() const { return texts.Get().extraText; }
        void SetExtraText(std::string text);
        const std::string& Translator() const;
        void SetTranslator(std::string_view name);
    };
    // The stored notes, as WriteBody writes them.
    static void ReadNotes(CArchive& ar, CNotes& notes);

    // The notes, and whether the piece has a target and notes, held apart: untranslated pieces keep
    // none. A target of its own follows them (a CParts). A target that reads as the source in another
    // language, as every target of a "source equals target" pass reads, is kept as that language alone
    // while the parts are in an arena (see ReadBody), and made when it is first asked for: its source
    // is lent until then (see CTextPiece::BeforeChange) and gives the target its own before it changes.
    struct CNotesPart {
        CNotesPart() = default;
        // The contents only: where the part is kept, and whether a target follows, are its own.
        CNotesPart(const CNotesPart& other)
            : notes(other.notes), hasTarget(other.hasTarget), hasNotes(other.hasNotes) {}
        CNotesPart& operator=(const CNotesPart&) = delete;

        // The flags below sit in the notes' last word.
        [[no_unique_address]] CNotes notes;
        bool hasTarget : 1 = false;
        bool hasNotes : 1 = false;
        bool inArena : 1 = false;
        bool ownTarget : 1 = false; // the part is a CParts
        // Held by the pieces read one after another whose notes read the same: never changed or ended
        // by one of them (it is in an arena and holds no rare texts).
        bool shared : 1 = false;
    };
    struct CParts : CNotesPart {
        CParts() { ownTarget = true; }
        explicit CParts(const CNotesPart& notesOf) : CNotesPart(notesOf) { ownTarget = true; }
        CParts(const CParts& other) : CNotesPart(other), target(other.target) { ownTarget = true; }

        CTextPiece target;
    };
    static_assert(sizeof(void*) != 8 || sizeof(CNotesPart) <= 16, "a translation's notes outgrew 16 bytes");
    static_assert(sizeof(void*) != 8 || sizeof(CParts) <= 56, "a translation's parts outgrew 56 bytes");

    // The parts behind one pointer. Each half reads and is made as a CRarePart of its own would:
    // absent, it reads as a default-made one; once made it stays, so references to it stay valid.
    // The functions that may read the target as the source take the piece that holds the parts.
    class CTranslationParts {
    public:
        CTranslationParts() = default;
        // A copy of the parts of `piece`; a target read as the source becomes one of the copy's own.
        CTranslationParts(const CTranslationParts& other, const CTransPiece& piece);
        // Takes the other's parts over (a saved translation handed on): nothing is copied.
        CTranslationParts(CTranslationParts&& other) noexcept
            : m_part(other.m_part.exchange(nullptr, std::memory_order_relaxed)) {}
        CTranslationParts& operator=(const CTranslationParts&) = delete;
        ~CTranslationParts() { Free(Part()); }

        const CTextPiece& Target(const CTransPiece& piece) const {
            const CNotesPart* part = m_part.load(std::memory_order_acquire);
            if (part && part->ownTarget) [[likely]]
                return static_cast<const CParts*>(part)->target;
            if (!part || !part->hasTarget) return None().target;
            return MadeTarget(piece);
        }
        // The target of parts that never read it as the source (a saved translation's).
        const CTextPiece& Target() const {
            const CNotesPart* part = Part();
            return part && part->ownTarget ? static_cast<const CParts*>(part)->target : None().target;
        }
        CTextPiece& EditTarget(const CTransPiece& piece) {
            CParts& parts = Edit(piece);
            parts.hasTarget = true;
            return parts.target;
        }
        bool HasTarget() const {
            const CNotesPart* part = Part();
            return part && part->hasTarget;
        }
        // The target reads as the source, with no piece of its own.
        bool TargetReadsAsSource() const {
            const CNotesPart* part = Part();
            return part && part->hasTarget && !part->ownTarget;
        }
        const CNotes& Notes() const {
            const CNotesPart* part = Part();
            return part ? part->notes : None().notes;
        }
        CNotes& EditNotes(const CTransPiece& piece) {
            CParts& parts = Edit(piece);
            parts.hasNotes = true;
            return parts.notes;
        }
        bool HasNotes() const {
            const CNotesPart* part = Part();
            return part && part->hasNotes;
        }
        // Exactly as `saved` is (which holds a target of its own when it has one), both halves and
        // whether each was made.
        void RestoreFrom(const CTranslationParts& saved);
        // As CRarePart's assignment, for one half: an absent half empties a made one, which stays made.
        void AssignTarget(const CTranslationParts& other, const CTransPiece& otherPiece,
                          const CTransPiece& piece);
        void AssignNotes(const CTranslationParts& other, const CTransPiece& piece);
        // Keeps `notes` (which hold no rare texts) in the arena in force, with a target that reads as
        // the source when `hasTarget`, or the notes alone, sharing the part last kept so when it reads
        // the same; false, keeping nothing, when no arena is in force or the piece has parts.
        bool KeepReadingAsSource(CNotes&& notes, bool hasTarget, bool hasNotes);
        // Gives a target read as the source a piece of its own (in the arena in force), before the
        // source changes.
        void MakeTargetOwn(const CTransPiece& piece) {
            if (TargetReadsAsSource()) Edit(piece);
        }

    private:
        static const CParts& None() {
            static const CParts none{};
            return none;
        }
        const CNotesPart* Part() const { return m_part.load(std::memory_order_relaxed); }
        CParts& Edit(const CTransPiece& piece) {
            CNotesPart* part = m_part.load(std::memory_order_relaxed);
            if (part && part->ownTarget) [[likely]]
                return *static_cast<CParts*>(part);
            return Grow(piece);
        }
        // The parts made in place of notes alone (or of none), in the arena in force.
        CParts& Grow(const CTransPiece& piece);
        // The target read as the source made on the heap on its first reading, which may come on
        // several threads at once: the first made stays, and the notes it replaced stay in their arena
        // for readers that still hold them.
        const CTextPiece& MadeTarget(const CTransPiece& piece) const;
        static void Free(const CNotesPart* part);

        mutable std::atomic<CNotesPart*> m_part{nullptr};
    };

public:
    // The translation (target and notes) and the state flags as a value, for a pass that may have to
    // put them back.
    struct CSavedTranslation {
        CFlags flags;
        CTranslationParts translation;
    };
    CSavedTranslation SaveTranslation() const { return {m_flags, CTranslationParts(m_translation, *this)}; }
    void RestoreTranslation(const CSavedTranslation& saved) {
        m_flags = saved.flags;
        m_translation.RestoreFrom(saved.translation);
    }

private:
    // A copy of a target that reads as the source, for a call that takes it by reference only.
    CTextPiece TargetAsSource() const;
    // A target read as the source (see CNotesPart) gets its own before the source changes.
    void GiveTargetItsOwn() { m_translation.MakeTargetOwn(*this); }
    friend void CTextPiece::EndLoan();

    CFlags m_flags;
    // The language of a target that reads as the source (in the word the flags leave free).
    LCID m_targetLanguage = 0;
    CTranslationParts m_translation;
    void* m_owner = nullptr;
};
