#pragma once
// The units of one leverage memory, owned, in the order they were first added, keyed by the text of their
// source form together with their kind: a dialog "Open" and a menu "Open" are two units. A unit added
// under a form and kind already held replaces the older unit in its place. A context-free lookup takes
// the unit of that form added last.
//
// The store may live in a leverage memory file (levfile.h): Open reads one, Create starts one, Close
// writes the units back when they changed.
//
// The units lie in blocks that never move (a reference to a unit stays valid while units are added), made
// in the store's own arena with the texts of the units read from a file: a memory of a hundred thousand
// units is read without a call to the heap per unit and text, and goes at once. The forms are found
// through one open table of their hashes, probed in place, so that a lookup or an addition touches a
// few cache lines instead of a chain of nodes.
//
// Filled on the worker thread and read on the user-interface thread, never at once: no locks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/arena.h"
#include "platform/core/arenaallocator.h"
#include "platform/core/hashslots.h"
#include "project/leverageunit.h"
#include "project/levfile.h"
#include "project/persistentstore.h"

class COutputSink;

class CLeverageUnitStore : public CPersistentStore {
public:
    using UnitList = std::deque<CLeverageUnit, CArenaAllocator<CLeverageUnit>>;

    // A forward iterator over the units (as const CLeverageUnit&) in insertion order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CLeverageUnit;
        using difference_type = std::ptrdiff_t;
        using pointer = const CLeverageUnit*;
        using reference = const CLeverageUnit&;
        const_iterator() = default;
        explicit const_iterator(UnitList::const_iterator it) : m_it(it) {}
        reference operator*() const { return *m_it; }
        pointer operator->() const { return &*m_it; }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++m_it;
            return old;
        }
        bool operator==(const const_iterator& other) const { return m_it == other.m_it; }

    private:
        UnitList::const_iterator m_it;
    };

    CLeverageUnitStore() = default;
    CLeverageUnitStore(const CLeverageUnitStore&) = delete;
    CLeverageUnitStore& operator=(const CLeverageUnitStore&) = delete;
    // Writes the units back as Close does; never throws.
    virtual ~CLeverageUnitStore();

    // --- the file (the storage operations) ---
    // Reads the whole file at `path`: its units replace those of the store, its header languages become
    // the store's, and the store lives there from now on. On a fault false with the message in `error`
    // and the store as it was.
    bool Open(const std::string& path, CFileTable& files, std::string& error);
    // The same from the bytes of a whole file kept elsewhere (the project file); the store then lives in
    // memory only. `name` stands for the bytes in a message.
    bool Restore(const std::string& bytes, const std::string& name, CFileTable& files, std::string& error);
    // Starts a file at `path` holding the header and the store's units, and the store lives there. Never
    // replaces a file that is not a leverage memory (one that has content but not the header). The
    // file is flushed to the disk unless `flush` says it is not needed.
    bool Create(const std::string& path, CFileTable& files, std::string& error,
                FileFlush flush = FileFlush::ToDisk);
    // Writes the units to the store's file when there is one and they changed since it was read or
    // written, the file names those of the file table it was opened or created with. False with `error`
    // when the write failed; the file is then as it was and the store still counts as changed.
    bool Close(std::string& error);
    // The same, reporting a fault to the run's Log pane.
    bool Open(const CRunContext& run, std::string path) override;
    bool Create(const CRunContext& run, std::string path) override;
    void Close(const CRunContext& run);
    // Close, reporting a fault to the Log pane of the last run that opened, created or closed the store
    // through the forms above or ReportClosingTo (none: not reported). The destructor closes so.
    void Close() override;
    void ReportClosingTo(const CRunContext& run);
    // The store no longer lives in its file and keeps its units in memory only: nothing is written
    // back (a temporary store whose file goes with it).
    void LeaveFile();
    const std::string& GetPath() const { return m_path; }
    bool IsChanged() const { return m_changed; }
    // The languages written in the header.
    const CLevFileHeader& GetHeader() const { return m_header; }
    void SetHeader(const CLevFileHeader& header);

    // Stores a copy of the unit under its source form and kind; an older unit under both is
    // overwritten in its place (a reference to it then sees the new unit), its texts copied into the
    // older unit's room. Returns true.
    bool Add(const CLeverageUnit& unit);
    // The same, taking the unit over (a unit read from a file).
    bool Add(CLeverageUnit&& unit);
    // The unit under exactly this form and kind; with `anyKind`, the unit of this form added last.
    // Null when there is none. The unit stays valid until the store is emptied.
    const CLeverageUnit* Lookup(std::string_view form, int kind, bool anyKind) const;
    // Destroys every unit.
    void RemoveAll();
    // Room for `count` units in all, before a file's units are added.
    void Reserve(std::size_t count);

    std::size_t GetCount() const { return m_units.size(); }
    bool IsEmpty() const { return m_units.empty(); }
    const_iterator begin() const { return const_iterator(m_units.begin()); }
    const_iterator end() const { return const_iterator(m_units.end()); }

private:
    static constexpr std::int32_t kNone = -1;
    // The units of one form: by kind, and the one added last (whose source form is the form's text).
    struct FormEntry {
        std::array<std::int32_t, TextUnknown + 1> byKind;
        std::int32_t latest = kNone;
        FormEntry() { byKind.fill(kNone); }
    };

    // Add of a copy or of the unit itself.
    template <class Unit> void Put(Unit&& unit);
    // Whether the entry `formNumber` of the form table is that of `form`.
    bool IsForm(std::uint32_t formNumber, std::string_view form) const;
    // The slot that holds `form` (hash `hash`), or the free slot where it belongs.
    CHashSlots::Slot& FindForm(std::string_view form, std::uint32_t hash);
    const CHashSlots::Slot& FindForm(std::string_view form, std::uint32_t hash) const;
    void TakeUnitsOf(CLeverageUnitStore& other);

    // Made anew when the store is emptied; declared before the units, which it outlives.
    std::unique_ptr<CArena> m_arena = std::make_unique<CArena>();
    UnitList m_units{CArenaAllocator<CLeverageUnit>(*m_arena)};
    std::vector<FormEntry> m_forms;
    CHashSlots m_slots; // the forms' numbers in m_forms by their text
    std::string m_path; // the file the store lives in; empty: in memory only
    COutputSink* m_closingReports = nullptr;
    CFileTable* m_files = nullptr; // the table of the file the store lives in; not owned
    bool m_changed = false;        // units or header changed since the file was read or written
    CLevFileHeader m_header;
};
