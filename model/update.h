#pragma once
// The records that collect what happens while translations are carried from one place to another:
// CUpdateList counts taken-over pieces and compared/changed coordinate values (align, apply-update,
// import of coordinates); CUpdate is the context of the project's update command.
#include <cstddef>
#include <memory>
#include <vector>

#include "model/wordcount.h"
#include "platform/core/win32types.h"

class ILeverageMemory;
class CRunContext;
class CTransPiece;

class CUpdateList {
public:
    // `run`: the context of the command that carries the translations (its project, settings and Log).
    explicit CUpdateList(const CRunContext& run) : m_run(run) {}
    CUpdateList(const CUpdateList&) = delete;
    CUpdateList& operator=(const CUpdateList&) = delete;
    virtual ~CUpdateList() = default;

    // Adds 4 compared values, and to the changed values the number of values of `a`'s source set that
    // differ from `b` (blanks trimmed); returns that number. Any coordinate types with GetSource and
    // CountDifferent do: the list only counts, it does not depend on the coordinate classes.
    template <class TransCoord, class Coordinates>
    int CountCoordinateChanges(const TransCoord& a, const Coordinates& b) {
        return AddComparedSet(a.GetSource().CountDifferent(b));
    }
    // Adds 4 compared values of which `changed` differed; returns `changed`.
    int AddComparedSet(int changed) {
        comparedCount += 4;
        changedCount += changed;
        return changed;
    }

    // Hands an object to the list, which deletes it with itself (or at DeleteAll).
    template <class T> T* Adopt(std::unique_ptr<T> object) {
        T* raw = object.get();
        m_owned.push_back(std::shared_ptr<void>(std::move(object)));
        return raw;
    }
    // Deletes every object of the list and empties it.
    void DeleteAll() { m_owned.clear(); }
    std::size_t GetOwnedCount() const { return m_owned.size(); }

    const CRunContext& Context() const { return m_run; }

    int takenOverCount = 0; // pieces whose target was taken over
    int comparedCount = 0;  // coordinate values compared (4 per set)
    int changedCount = 0;   // coordinate values that differed from the source
    LCID language = 0;      // the language of the translations taken over (set by the alignment)

private:
    const CRunContext& m_run;
    std::vector<std::shared_ptr<void>> m_owned;
};

class CUpdate {
public:
    CUpdate(const CRunContext& run, ILeverageMemory* memory);
    CUpdate(const CUpdate&) = delete;
    CUpdate& operator=(const CUpdate&) = delete;
    virtual ~CUpdate() = default;

    // Coordinate values taken over; returns n.
    int AddToTotal(int n) {
        coordinateCount += n;
        return n;
    }
    // The context of the update command.
    const CRunContext& Context() const { return updateList.Context(); }
    // Notes a piece, not Locked, whose translation was just taken over. Its words go to wordCounts at
    // CountCarried, not at once: counted at each take-over they took a quarter of the comparison.
    void NoteCarried(const CTransPiece& piece) { m_carried.push_back(&piece); }
    // Adds the words of the pieces noted since the last call to wordCounts, each counted as a piece that
    // is not Locked (the take-over may lock it after the note). The pieces must not change meanwhile;
    // it may run on another thread while nothing else uses wordCounts.
    void CountCarried();
    // Takes over what `share`, the record of a part of this update that another thread compared, holds:
    // its counters added, its noted pieces after this one's. Shares taken over in the order of their
    // parts leave the record one thread would have made.
    void Absorb(CUpdate& share);

    // The helper threads that compare the groups of a long list of one kind side by side, each taking
    // consecutive groups: `helpers` of them for a list of at least `sharedFrom` new resources. None by
    // default: the calling thread compares every group.
    struct CSharing {
        // A list shorter than this is compared sooner than threads are started for it.
        static constexpr std::size_t kSharedFrom = 512;
        int helpers = 0;
        std::size_t sharedFrom = kSharedFrom;
    };
    CSharing sharing;

    ILeverageMemory* leverageMemory; // the memory to fall back on; not owned
    CUpdateList updateList;
    CWordCountMap wordCounts; // words of the pieces taken over, per source file
    int coordinateCount = 0;  // coordinate values taken over
    // Set once the update handed data of the previous version over (images, binary resources): from then
    // on it cannot be taken back, and it no longer stops at a Cancel.
    bool handedOver = false;

private:
    std::vector<const CTransPiece*> m_carried; // noted, not yet counted
};
