#pragma once
// A translatable text: the source piece (the base), the target piece, the translation flags of the
// pair, and who set the target when. Every whole-project operation reaches the texts through the
// hooks below; the piece decides from its own flags whether to act, so Locked pieces are left
// alone piece by piece.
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
    CTransPiece(const CTransPiece&) = default;
    // Copies source, flags, target, owner, extra text, time and translator.
    CTransPiece& operator=(const CTransPiece&) = default;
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
    const CTextPiece& GetTarget() const { return m_translation.Target(); }
    CTextPiece& GetTarget() { return m_translation.EditTarget(); }

    // The object that holds the piece (not owned).
    void* GetOwner() const { return m_owner; }
    void SetOwner(void* owner) { m_owner = owner; }
    const std::string& GetExtraText() const { return m_translation.Notes().ExtraText(); }
    void SetExtraText(std::string text) {
        if (!text.empty() || m_translation.HasNotes())
            m_translation.EditNotes().SetExtraText(std::move(text));
    }
    // Time of the last SetTarget (0 until then) and the translator who was logged in.
    std::time_t GetTime() const { return m_translation.Notes().time; }
    void SetTime(std::time_t t) {
        if (t != 0 || m_translation.HasNotes()) m_translation.EditNotes().time = t;
    }
    // True when the notes hold texts of their own on the heap (an extra text, a translator's name the
    // process's table refused), whatever arena was in force when they were made.
    bool HoldsRareTexts() const {
        return m_translation.HasNotes() && m_translation.Notes().texts.IsPresent();
    }
    const std::string& GetTranslator() const { return m_translation.Notes().Translator(); }
    void SetTranslator(std::string_view name) {
        if (!name.empty() || m_translation.HasNotes()) m_translation.EditNotes().SetTranslator(name);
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
    // piece of a big project has notes, so they are kept to 20 bytes.
    struct CNotes {
        // The texts that few notes have: an extra text, and a translator's name that the process's table
        // of names refused (`translator` is then none).
        struct CRareTexts {
            std::string extraText;
            std::string translator;
        };
        CRarePart<CRareTexts> texts;
        std::time_t time = 0;
        CTranslatorName translator;

        const std::string& ExtraText() const { return texts.Get().extraText; }
        void SetExtraText(std::string text);
        const std::string& Translator() const;
        void SetTranslator(std::string_view name);
    };

    // The target and the notes behind one pointer: untranslated pieces never fill their target, and
    // only translated pieces have notes. Each half reads and is made as a CRarePart of its own would:
    // absent, it reads as a default-made one; once made it stays, so references to it stay valid.
    class CTranslationParts {
    public:
        CTranslationParts() = default;
        CTranslationParts(const CTranslationParts& other)
            : m_parts(other.m_parts ? CParts::Make(other.m_parts.get()) : nullptr) {}
        // Takes the other's parts over (a saved translation handed on): nothing is copied.
        CTranslationParts(CTranslationParts&& other) noexcept = default;
        CTranslationParts& operator=(const CTranslationParts& other) {
            if (this == &other) return *this;
            AssignTarget(other);
            AssignNotes(other);
            return *this;
        }
        const CTextPiece& Target() const { return Parts().target; }
        CTextPiece& EditTarget() {
            CParts& parts = Edit();
            parts.hasTarget = true;
            return parts.target;
        }
        bool HasTarget() const { return Parts().hasTarget; }
        const CNotes& Notes() const { return Parts().notes; }
        CNotes& EditNotes() {
            CParts& parts = Edit();
            parts.hasNotes = true;
            return parts.notes;
        }
        bool HasNotes() const { return Parts().hasNotes; }
        // Exactly as `saved` is, both halves and whether each was made.
        void RestoreFrom(const CTranslationParts& saved) {
            if (!saved.m_parts) {
                m_parts.reset();
                return;
            }
            if (!m_parts) {
                m_parts = CParts::Make(saved.m_parts.get());
                return;
            }
            m_parts->target = saved.m_parts->target;
            m_parts->notes = saved.m_parts->notes;
            m_parts->hasTarget = saved.m_parts->hasTarget;
            m_parts->hasNotes = saved.m_parts->hasNotes;
        }
        // As CRarePart's assignment, for one half: an absent half empties a made one, which stays made.
        void AssignTarget(const CTranslationParts& other) {
            if (other.HasTarget())
                EditTarget() = other.Target();
            else if (HasTarget())
                EditTarget() = CTextPiece();
        }
        void AssignNotes(const CTranslationParts& other) {
            if (other.HasNotes())
                EditNotes() = other.Notes();
            else if (HasNotes())
                EditNotes() = CNotes();
        }

    private:
        // Made in the arena in force (see CArenaScope), else on the heap.
        struct CParts : CArenaMade<CParts> {
            CParts() = default;
            // The contents only: where the parts are kept is their own.
            CParts(const CParts& other)
                : target(other.target), notes(other.notes), hasTarget(other.hasTarget),
                  hasNotes(other.hasNotes) {}
            CParts& operator=(const CParts&) = delete;

            CTextPiece target;
            // The flags below sit in the notes' last word.
            [[no_unique_address]] CNotes notes;
            bool hasTarget = false;
            bool hasNotes = false;
            bool inArena = false;
        };
        static_assert(sizeof(void*) != 8 || sizeof(CParts) <= 72, "a translation's parts outgrew 72 bytes");
        const CParts& Parts() const {
            static const CParts none{};
            return m_parts ? *m_parts : none;
        }
        CParts& Edit() {
            if (!m_parts) m_parts = CParts::Make(nullptr);
            return *m_parts;
        }
        std::unique_ptr<CParts> m_parts;
    };

public:
    // The translation (target and notes) and the state flags as a value, for a pass that may have to
    // put them back.
    struct CSavedTranslation {
        CFlags flags;
        CTranslationParts translation;
    };
    CSavedTranslation SaveTranslation() const { return {m_flags, m_translation}; }
    void RestoreTranslation(const CSavedTranslation& saved) {
        m_flags = saved.flags;
        m_translation.RestoreFrom(saved.translation);
    }

private:
    CFlags m_flags;
    CTranslationParts m_translation;
    void* m_owner = nullptr;
};
