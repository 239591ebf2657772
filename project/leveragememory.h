#pragma once
// The leverage memory: units of earlier translations in one language pair, used to translate every text
// of a project whose source matches a unit's source exactly. Filled unit by unit from translated
// resources (CResourceStore::BuildLeverageMemory) or from a glossary, which derives from it; used by
// CResourceStore::Leverage. It may live in a leverage memory file (levfile.h); without a path it stays
// in memory.
//
// Filled on the worker thread and used on the user-interface thread, never at once: no locks.
#include <memory>
#include <string>

#include "model/engines.h"
#include "project/leverageunit.h"
#include "project/leverageunitstore.h"

class CLeverageMemory : public ILeverageMemory {
public:
    CLeverageMemory() = default;
    CLeverageMemory(const CLeverageMemory&) = delete;
    CLeverageMemory& operator=(const CLeverageMemory&) = delete;
    // Writes a changed memory back to its file (as Close); never throws.
    ~CLeverageMemory() override = default;

    // --- the file ---
    // Reads the whole file; on a fault false with the message in `error` and the memory unchanged. A
    // file whose header names two valid, different languages gives the memory those languages, which it
    // then keeps (SetLanguages with another pair answers false).
    virtual bool Open(const std::string& path, CFileTable& files, std::string& error);
    // Writes the header and the memory's units at `path` and keeps the memory there; refuses a file
    // that is not a leverage memory.
    virtual bool Create(const std::string& path, CFileTable& files, std::string& error);
    // The same for a memory that only lives while one command uses it, its file removed with it (an
    // update's memory): the file is not flushed to the disk, which the command would wait for.
    bool CreateTemporary(const std::string& path, CFileTable& files, std::string& error);
    // Writes the units back when the memory has a file and changed; false with `error` on a failed write.
    bool Close(std::string& error);
    // The same, reporting a fault to the run's Log pane; a later write-back of the destructor reports to
    // the same pane.
    bool Open(const CRunContext& run, const std::string& path);
    bool Create(const CRunContext& run, const std::string& path);
    void Close(const CRunContext& run);
    // The memory no longer lives in its file: nothing is written back (see CLeverageUnitStore).
    void LeaveFile() { m_store.LeaveFile(); }
    const std::string& GetPath() const { return m_store.GetPath(); }
    // The memory as the bytes of a leverage memory file, for the project file; and back, as Open reads
    // a file but keeping no path. `name` stands for the bytes in a message.
    std::string GetFileBytes(const CFileTable& files) const;
    bool RestoreFileBytes(const std::string& bytes, const std::string& name, CFileTable& files,
                          std::string& error);

    // True and stored when both are valid locales and differ, and the memory's languages did not come
    // from its file (or are the same pair); otherwise false and nothing changes.
    bool SetLanguages(LCID sourceLcid, LCID targetLcid);
    LCID GetSourceLcid() const { return m_sourceLcid; }
    LCID GetTargetLcid() const override { return m_targetLcid; }
    // The unit's source language is the memory's, and so is its target language unless ignored.
    bool HasLanguagesOf(const CLeverageUnit& unit, bool ignoreTarget) const;

    // --- filling ---
    // Builds a unit from the kind, the two pieces and the control size, and adds it (AddUnit(unit)).
    void AddUnit(int kind, const CTextPiece& source, const CTextPiece& target, int width = -1,
                 int height = -1) override;
    // Adds a translated unit with a source, in the memory's languages; a glossary adds others too. The
    // result is always false (as the original interface has it); callers do not use it.
    virtual bool AddUnit(const CLeverageUnit& unit);

    // --- leverage ---
    // Replaces the text by the translation of the unit whose source matches it (exactly, without hotkey
    // marker, quotes and escapes) and repairs its hotkey; under context-sensitive leverage only a unit of
    // the same kind matches. True when the text was replaced.
    bool Leverage(const CRunContext& run, CCodePageString& text, int kind) override;
    // Raises the width and height texts to the control size of the last matched unit; true when either
    // was raised.
    bool LeverageSize(const CRunContext& run, std::string& width, std::string& height) override;
    // The unit of the latest successful Leverage, or null.
    const CLeverageUnit* GetLastMatchedUnit() const { return m_record.lastMatched; }
    // A share looks up with Leverage and LeverageSize as the memory does; it adds no units. Absorbed in
    // the order of the texts the shares looked up, their counters and last match are those of one
    // thread that looked every text up.
    std::unique_ptr<ILeverageMemory> MakeLookupShare() override;
    void AbsorbShare(const ILeverageMemory& share) override;

    // --- counters of a run ---
    int GetUnitsAdded() const { return m_unitsAdded; }
    int GetWordsLeveraged() const { return m_record.wordsLeveraged; }
    int GetSizesLeveraged() const { return m_record.sizesLeveraged; }
    void ResetCounters() { m_unitsAdded = m_record.wordsLeveraged = m_record.sizesLeveraged = 0; }

    const CLeverageUnitStore& GetUnits() const { return m_store; }
    // Destroys every unit.
    void RemoveAll();

protected:
    CLeverageUnitStore& GetStore() { return m_store; }
    void CountUnitAdded() { ++m_unitsAdded; }

private:
    class CShare;
    // What the look-ups of one thread keep: the unit last matched and what they leveraged.
    struct CLookupRecord {
        const CLeverageUnit* lastMatched = nullptr; // a unit of m_store
        int wordsLeveraged = 0;
        int sizesLeveraged = 0;
    };
    bool Leverage(const CRunContext& run, CCodePageString& text, int kind, CLookupRecord& record) const;
    bool LeverageSize(const CRunContext& run, std::string& width, std::string& height,
                      CLookupRecord& record) const;
    // After the units were read: the languages of a header that names two valid, different ones.
    void TakeHeaderLanguages();
    // The translation of `unit` with the hotkey of the source text put back.
    std::string RepairHotkey(const CLeverageUnit& unit, const std::string& letter) const;

    int m_unitsAdded = 0;
    CLookupRecord m_record;
    LCID m_sourceLcid = 0;
    LCID m_targetLcid = 0;
    bool m_languagesFromFile = false;
    CLeverageUnitStore m_store;
    // The unit AddUnit builds from two pieces, kept with the room of its texts for the next one.
    CLeverageUnit m_building;
};
