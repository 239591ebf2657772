#pragma once
// A font value: one Windows font description for a form object, the form's view object and the form
// settings, with its comparison, its stored form and its one-line text form.
#include <string>

#include "platform/core/archive.h"
#include "platform/core/logfont.h"

class CFontValue : public CObject {
public:
    static constexpr int kSchema = 0;

    CFontValue();
    CFontValue(const CFontValue& other) : CFontValue() { Copy(other); }
    CFontValue& operator=(const CFontValue& other) {
        Copy(other);
        return *this;
    }

    // The description that every operation reads and writes (the own font unless designated elsewhere).
    LOGFONT* GetLogFont() const { return m_designated; }
    // Makes the value designate a description held elsewhere (which must outlive it); null: its own.
    void Designate(LOGFONT* logFont) { m_designated = logFont ? logFont : &m_ownFont; }
    const LOGFONT& GetOwnFont() const { return m_ownFont; }

    // The own font := the 60 bytes that `other` designates.
    void Copy(const CFontValue& other);
    BOOL IsEqual(const CFontValue& other) const;
    BOOL IsNotEqual(const CFontValue& other) const { return !IsEqual(other); }
    void Serialize(CArchive& archive) override;

    virtual BOOL LoadFromStringResource(UINT stringId);
    virtual BOOL SetFromText(const std::string& text);
    virtual void Clear();
    virtual BOOL IsEmpty() const { return m_designated->lfHeight == 0; }

private:
    void ReadFields(CArchive& archive, BOOL tagged);
    LOGFONT m_ownFont;
    LOGFONT* m_designated;
};

// "%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,%s" over the thirteen numeric fields and the face name.
std::string FormatLogFontText(const LOGFONT& logFont);
// Zeroes `logFont`, reads up to thirteen numbers and the face name after the last comma (cut to 31
// bytes). TRUE when all fourteen fields were read.
BOOL ParseLogFontText(LOGFONT& logFont, const char* text);
// Stores `name` into the face name, cut to 31 bytes and terminated.
void SetFaceName(LOGFONT& logFont, std::string_view name);
