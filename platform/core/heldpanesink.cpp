/*
 * Stands between a writer and a target sink, turning each write to a held pane into a stored
 * closure and passing the others on. Every write first offers its closure to Hold(); when that
 * refuses, the original arguments go straight to the target. Release() runs the closures in
 * arrival order, and from then on Hold() refuses everything. The target is kept by reference, so
 * it must outlive the use of this object.
 */
#include "platform/core/heldpanesink.h"

#include <optional>
#include <utility>

namespace {

constexpr int kHeldRow = -1;

// The writes keep their own copies of what the caller points at.
template <class T> std::optional<T> Copy(const T* value) {
    // Null becomes nullopt, so the replay can still tell a missing value from an empty one.
    return value ? std::optional<T>(*value) : std::nullopt;
}

const COutputKey* Pointer(const std::optional<COutputKey>& key) {
    return key ? &*key : nullptr;
}

} // namespace

bool CHeldPaneSink::Hold(OutputPane pane, Write write) {
    // Without m_held every pane is held; after the release none is.
    if (m_released || (m_held && pane != *m_held)) return false;
    m_writes.push_back(std::move(write));
    return true;
}

int CHeldPaneSink::AddLine(OutputPane pane, const std::string& text, const COutputKey* key) {
    if (Hold(pane, [=, key = Copy(key)](COutputSink& to) { to.AddLine(pane, text, Pointer(key)); }))
        return kHeldRow;
    return m_target.AddLine(pane, text, key);
}

void CHeldPaneSink::AddMessage(OutputPane pane, const std::string& text, const std::string* location,
                               const COutputKey* key) {
    // The closure captures this copy, because the caller's string may be gone by the time it runs.
    const std::optional<std::string> where = Copy(location);
    if (Hold(pane, [=, key = Copy(key)](COutputSink& to) {
            to.AddMessage(pane, text, where ? &*where : nullptr, Pointer(key));
        }))
        return;
    m_target.AddMessage(pane, text, location, key);
}

int CHeldPaneSink::AddLineIn(OutputPane pane, const std::string& text, const COutputKey* key, LCID lcid) {
    if (Hold(pane, [=, key = Copy(key)](COutputSink& to) { to.AddLineIn(pane, text, Pointer(key), lcid); }))
        return kHeldRow;
    return m_target.AddLineIn(pane, text, key, lcid);
}

void CHeldPaneSink::AddMessageIn(OutputPane pane, const std::string& text, const std::string* location,
                                 const COutputKey* key, LCID lcid) {
    const std::optional<std::string> where = Copy(location);
    if (Hold(pane, [=, key = Copy(key)](COutputSink& to) {
            to.AddMessageIn(pane, text, where ? &*where : nullptr, Pointer(key), lcid);
        }))
        return;
    m_target.AddMessageIn(pane, text, location, key, lcid);
}

int CHeldPaneSink::AddCellsRow(OutputPane pane, const std::vector<std::string>& cells,
                               const COutputKey* key) {
    if (Hold(pane, [=, key = Copy(key)](COutputSink& to) { to.AddCellsRow(pane, cells, Pointer(key)); }))
        return kHeldRow;
    return m_target.AddCellsRow(pane, cells, key);
}

void CHeldPaneSink::Clear(OutputPane pane) {
    if (!Hold(pane, [pane](COutputSink& to) { to.Clear(pane); })) m_target.Clear(pane);
}

void CHeldPaneSink::Release() {
    // Set before the replay, so that a write arriving here meanwhile goes through instead of being
    // queued.
    m_released = true;
    // The list leaves the member first, so a second Release() finds nothing to replay.
    for (const Write& write : std::exchange(m_writes, {}))
        write(m_target);
}
