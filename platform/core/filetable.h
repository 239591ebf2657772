#pragma once
// The files a program run has met, each under a key that every text from the file carries: keys 1, 2,
// 3, ... in registration order, never reused, so that texts of different stores (a project and the
// version it is updated from, a leverage memory) compare files by key. There is one for the whole
// program run (ProgramFileTable), which every application context hands to the commands it starts; a
// project file stores names and registers them again when it is read.
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/core/win32types.h"

class CFileTable {
public:
    CFileTable() = default;
    CFileTable(const CFileTable&) = delete;
    CFileTable& operator=(const CFileTable&) = delete;

    // The key of the file (identity ignores the case of ASCII letters); registers the name with the
    // next key when it is new.
    DWORD KeyOf(const std::string& fileName);
    // The key of the file, 0 when it was never registered; registers nothing.
    DWORD Find(const std::string& fileName) const;
    // The name as first registered under the key (the spelling to open the file with); empty when none.
    std::string NameOf(DWORD key) const;
    // Whether a name that is not empty is registered under the key.
    bool HasName(DWORD key) const;
    // Whether the names under the two keys end in the same file name, their folders and the case of
    // ASCII letters ignored (two keys without a name count as the same file). Reads the names in place.
    bool HaveSameFileNamePart(DWORD a, DWORD b) const;

private:
    mutable std::mutex m_lock;
    std::unordered_map<std::string, DWORD> m_keyOfName; // upper-cased name -> key
    std::unordered_map<DWORD, std::string> m_nameOfKey; // key -> name as first registered
    // The last two registered keys HaveSameFileNamePart compared: a matching of two stores asks about
    // the same two files for most of its resources.
    struct CPairAnswer {
        DWORD a = 0, b = 0;
        bool same = false;
        bool known = false;
    };
    mutable CPairAnswer m_lastPair;
};

// The file table of the program run; it outlives every store and application context.
CFileTable& ProgramFileTable();
