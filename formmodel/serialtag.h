#pragma once
// Tagged serialisation: the 32-bit tag word before each class level's fields (its schema in the low
// byte), the marker words of optional blocks in untagged data, and the end marker of value records.
#include "platform/core/archive.h"

// The tag before one class level's fields. Lives on the stack for one Serialize call.
class CSerialTag : public CObject {
public:
    static constexpr DWORD kTagBase = 0xBACDCD00;
    static constexpr DWORD kHighBits = 0xFFFFFF00;
    static constexpr int kNotRead = -2;
    static constexpr int kUntagged = -1;

    // `object`'s most-derived run-time class names the legacy tag the reader also accepts.
    CSerialTag(CArchive& archive, const CObject& object, int schema, BOOL acceptAny = FALSE);

    void Write();
    // TRUE when a tag was found and consumed; FALSE for untagged data (nothing consumed).
    BOOL Read();
    int GetSchema() const { return m_readSchema; }
    BOOL IsTagged() const { return m_readSchema >= 0; }
    // Moves the stream back four bytes, so that the last word read is read again.
    void RewindTag();

    static DWORD HashClassName(const char* text);

private:
    CArchive* m_archive;
    int m_schema;
    BOOL m_acceptAny;
    int m_readSchema = kNotRead;
    DWORD m_classHash;
};

// The marker word before an optional block of untagged data.
class CSerialMarker : public CObject {
public:
    static constexpr DWORD kFirst = 0x22222222;
    static constexpr DWORD kSecond = 0x33333333;
    static constexpr DWORD kThird = 0x44444444;

    CSerialMarker(CArchive& archive, DWORD marker) : m_archive(&archive), m_marker(marker) {}
    // TRUE (the word consumed) when the next word is the marker; else FALSE and nothing consumed.
    BOOL Check();

private:
    CArchive* m_archive;
    DWORD m_marker;
};

// The end marker that closes a value record from schema 2 on.
constexpr DWORD kSerialEndMarker = 0xA5A5A5A5;
void WriteSerialEndMarker(CArchive& archive);
// Reads up to and including the end marker, skipping whatever a newer writer put before it; the end of
// the data before the marker is an archive end-of-file error.
void SkipToSerialEndMarker(CArchive& archive);
