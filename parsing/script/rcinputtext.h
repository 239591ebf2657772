#pragma once
// CRCInputText: the text of one script as the lexer scans it, ending with the scanner's two closing zeros.
//
// A large script's text is kept in a temporary file of its own (a file in memory, or one of the temporary
// folder removed from it at once) and read through a mapping of it: the pages the lexer has passed are
// given back to the system, which reads them from the file again when they are touched (a long script then
// does not hold its text beside the model it has become, and the text still reads as it was). The scanner
// writes into the pages it scans (the end mark of its token, put back as it moves on): in a text mapped
// privately those copies are the process's own until given back; a script file's text is mapped shared,
// and its pages are written in place. A small text, or one whose file cannot be made, stays in memory as
// it is. A large script file's text is written into its own file piece by piece as the script is read
// (CWriter), so that it is never held whole.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class CRCInputText {
public:
    // From this size on, a text is kept in a file of its own.
    static constexpr std::size_t kMappedBytes = std::size_t(1) << 20;
    // The pieces a large script file is read in.
    static constexpr std::size_t kReadPieceBytes = std::size_t(64) << 10;

    // How a text is mapped: privately, so that whatever is written into it goes with the pages given
    // back; or shared with its file, for a text whose reader puts back every byte it marks before it
    // gives the pages back (the scanner does, as it moves on): the marks then cost no copy of a page.
    enum class Mapping { Private, Shared };

    // A text written into a file of its own piece by piece, then read through a mapping of it.
    class CWriter {
    public:
        CWriter(); // makes the file
        ~CWriter();
        CWriter(const CWriter&) = delete;
        CWriter& operator=(const CWriter&) = delete;
        // False when the file could not be made.
        bool IsOpen() const { return m_fd >= 0; }
        // False when the bytes could not be written (nothing more is written then).
        bool Append(const char* data, std::size_t size);
        // The text written (which ends with the two closing zeros); null when a write failed or the
        // file cannot be mapped.
        std::unique_ptr<CRCInputText> Map(Mapping how = Mapping::Private);

    private:
        int m_fd = -1;
        std::size_t m_size = 0;
        bool m_failed = false;
    };

    // `text` ends with the two closing zeros.
    explicit CRCInputText(std::string&& text);
    ~CRCInputText();
    CRCInputText(const CRCInputText&) = delete;
    CRCInputText& operator=(const CRCInputText&) = delete;

    char* Data() { return m_data; }
    const char* Data() const { return m_data; }
    // With the two closing zeros.
    std::size_t Size() const { return m_size; }
    std::string_view View() const { return {m_data, m_size}; }
    // Whether the text is read from its file (and so its passed pages can be given back).
    bool IsMapped() const { return m_mapped; }

    // Gives back the whole pages before `at` (less a margin, so that nothing scanned shortly before it is
    // touched) that were not given back yet; nothing for a text held in memory.
    void ReleaseBefore(const char* at);

private:
    CRCInputText() = default;
    // Puts the text into a mapped file of its own; false (the text left as it is) when that fails.
    bool MapCopy();

    std::string m_held; // the text while it is held in memory
    char* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
    std::size_t m_releasedTo = 0; // the offset up to which the pages were given back
};
