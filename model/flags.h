#pragma once
// The 32-bit set of translation flags kept by every translated piece and, as a summary, by every
// resource.
#include "platform/core/win32types.h"

// The bits of a CFlags.
enum TranslationFlag : DWORD {
    Translated = 0x01,         // a target was set by the translator or an operation
    SourceEqualsTarget = 0x02, // the target equals the source
    Finalized = 0x04,          // declared final by the translator; blocks leverage
    Locked = 0x08,             // excluded from every operation that changes or counts the target
    Leveraged = 0x10,          // the target came from a leverage memory
    Untranslated = 0x20,       // resource summary only: none of its pieces carries a flag
};

class CFlags {
public:
    CFlags() = default;
    CFlags(DWORD mask) : m_bits(mask) {}
    CFlags(const CFlags& other) = default;

    CFlags& operator=(const CFlags& other) = default;

    // Mask not 0: every bit of the mask is set. Mask 0: no bit at all is set.
    bool Test(DWORD mask) const { return mask ? (m_bits & mask) == mask : m_bits == 0; }
    // Mask not 0: ORs the mask in. Mask 0: clears every bit. Returns the mask.
    DWORD Set(DWORD mask) {
        if (mask)
            m_bits |= mask;
        else
            m_bits = 0;
        return mask;
    }
    // As Set, for chaining.
    CFlags& Add(DWORD mask) {
        Set(mask);
        return *this;
    }
    // Mask not 0: removes the mask's bits. Mask 0: no change.
    void Clear(DWORD mask) { m_bits &= ~mask; }
    // Replaces every bit.
    void SetBits(DWORD value) { m_bits = value; }
    DWORD GetBits() const { return m_bits; }

    CFlags& operator|=(const CFlags& other) {
        m_bits |= other.m_bits;
        return *this;
    }
    friend bool operator==(const CFlags& a, const CFlags& b) { return a.m_bits == b.m_bits; }

private:
    DWORD m_bits = 0;
};
