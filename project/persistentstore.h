#pragma once
// CPersistentStore: the interface of a store that lives at a path (the project's storage object and the
// leverage unit store implement it).
//
// No Qt here: the project layer builds on it without a user interface.
#include <string>

class CAppContext;

class CPersistentStore {
public:
    // The application object is accepted for the callers' convenience and not kept.
    explicit CPersistentStore(CAppContext* app = nullptr);
    virtual ~CPersistentStore();
    // Closes the store; a store without its own Close does nothing.
    virtual void Close() {}
    // Opens an existing store at `path`.
    virtual bool Open(std::string path) = 0;
    // Creates a new store at `path`.
    virtual bool Create(std::string path) = 0;
};
