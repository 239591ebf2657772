#pragma once
// CPersistentStore: the interface of a store that lives at a path (the project's storage object and the
// leverage unit store implement it).
//
// No Qt here: the project layer builds on it without a user interface.
#include <string>

class CAppContext;
class CRunContext;

class CPersistentStore {
public:
    // The application object is accepted for the callers' convenience and not kept.
    explicit CPersistentStore(CAppContext* app = nullptr);
    virtual ~CPersistentStore();
    // Closes the store; a store without its own Close does nothing.
    virtual void Close() {}
    // Opens an existing store at `path`; a fault is reported in the run's context.
    virtual bool Open(const CRunContext& run, std::string path) = 0;
    // Creates a new store at `path`; a fault is reported in the run's context.
    virtual bool Create(const CRunContext& run, std::string path) = 0;
};
