#pragma once
// The counts of an in-process server library that its DllCanUnloadNow answers from.
#include <atomic>

#include "platform/com/com.h"

namespace com {

class CServerModule {
public:
    void ObjectCreated() { ++m_objects; }
    void ObjectDestroyed() { --m_objects; }
    void Lock() { ++m_locks; }
    void Unlock() { --m_locks; }
    long Objects() const { return m_objects; }
    // S_OK when no object of the library is alive and no lock is held, else S_FALSE.
    HRESULT CanUnloadNow() const { return m_objects == 0 && m_locks == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<long> m_objects{0};
    std::atomic<long> m_locks{0};
};

} // namespace com
