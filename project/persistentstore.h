#pragma once
// Small shared types of the project layer: the interface of a store that lives at a path (the project's
// storage object and the leverage unit store implement it), one row of the complexity tally of the
// statistics, and the profile writer of the Find & Replace history.
//
// No Qt here: the project layer builds on these without a user interface.
#include <cstdint>
#include <string>
#include <string_view>

class CAppContext;

class CPersistentStore {
public:
    // The application object is accepted for the callers' convenience and not kept.
    explicit CPersistentStore(CAppContext* app = nullptr) { (void)app; }
    virtual ~CPersistentStore() = default;
    // Closes the store; a store without its own Close does nothing.
    virtual void Close() {}
    // Opens an existing store at `path`.
    virtual bool Open(std::string path) = 0;
    // Creates a new store at `path`.
    virtual bool Create(std::string path) = 0;
};

class CTallyRecord {
public:
    virtual ~CTallyRecord() = default;
    // Adds every counter of `other` to the same counter of this record; the name stays.
    void Add(const CTallyRecord& other);

    std::string Name; // the file the row counts
    std::int32_t DialogsSimple = 0;
    std::int32_t DialogsMedium = 0;
    std::int32_t DialogsComplex = 0;
    std::int32_t MenusSimple = 0;
    std::int32_t MenusMedium = 0;
    std::int32_t MenusComplex = 0;
    std::int32_t Strings1 = 0;
    std::int32_t Strings2 = 0;
};

class CProfileWriter {
public:
    virtual ~CProfileWriter() = default;
    // Writes to the application profile; false when the profile could not be written.
    bool WriteString(std::string_view section, std::string_view entry, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view entry, int value);
};
