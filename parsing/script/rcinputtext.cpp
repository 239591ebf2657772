#include "parsing/script/rcinputtext.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// What stays in place before the point the pages are given back to.
constexpr std::size_t kReleaseMargin = std::size_t(16) << 10;

// A file open for reading and writing that has no name in any folder (so that nothing is left behind
// whatever happens); -1 when none can be made. A file in memory comes first: writing it and freeing it
// costs a fraction of a file of the temporary folder's file system, whose journal takes every block
// of it and gives them back when it goes, and its pages are dropped to swap as the others would be
// written back.
int OpenUnnamedFile() {
#ifdef MFD_CLOEXEC
    const int memory = ::memfd_create("tramvik-script-text", MFD_CLOEXEC);
    if (memory >= 0) return memory;
#endif
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) return -1;
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string name = (folder / "tramvik-text-XXXXXX").string();
    const int named = ::mkstemp(name.data());
    if (named < 0) return -1;
    ::unlink(name.c_str());
    return named;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::size_t PageSize() {
    static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

CRCInputText::CWriter::CWriter() : m_fd(OpenUnnamedFile()) {}

CRCInputText::CWriter::~CWriter() {
    if (m_fd >= 0) ::close(m_fd);
}

bool CRCInputText::CWriter::Append(const char* data, std::size_t size) {
    if (m_fd < 0 || m_failed) return false;
    if (!WriteAll(m_fd, data, size)) {
        m_failed = true;
        return false;
    }
    m_size += size;
    return true;
}

std::unique_ptr<CRCInputText> CRCInputText::CWriter::Map(Mapping how) {
    if (m_fd < 0 || m_failed || m_size == 0) return nullptr;
    const int flags = how == Mapping::Shared ? MAP_SHARED : MAP_PRIVATE;
    void* mapping = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, flags, m_fd, 0);
    // The mapping keeps the file; its space is freed with the mapping.
    ::close(m_fd);
    m_fd = -1;
    if (mapping == MAP_FAILED) return nullptr;
    std::unique_ptr<CRCInputText> text(new CRCInputText());
    text->m_data = static_cast<char*>(mapping);
    text->m_size = m_size;
    text->m_mapped = true;
    return text;
}

CRCInputText::CRCInputText(std::string&& text) : m_held(std::move(text)) {
    m_data = m_held.data();
    m_size = m_held.size();
    if (m_size >= kMappedBytes && MapCopy()) {
        m_held.clear();
        m_held.shrink_to_fit();
    }
}

CRCInputText::~CRCInputText() {
    if (m_mapped) ::munmap(m_data, m_size);
}

bool CRCInputText::MapCopy() {
    CWriter writer;
    if (!writer.Append(m_held.data(), m_held.size())) return false;
    std::unique_ptr<CRCInputText> mapped = writer.Map();
    if (!mapped) return false;
    // The mapping passes to this text.
    m_data = mapped->m_data;
    m_mapped = true;
    mapped->m_mapped = false;
    return true;
}

void CRCInputText::ReleaseBefore(const char* at) {
    if (!m_mapped) return;
    const std::size_t page = PageSize();
    const auto offset = static_cast<std::size_t>(at - m_data);
    if (offset < kReleaseMargin) return;
    const std::size_t from = (m_releasedTo + page - 1) & ~(page - 1);
    const std::size_t to = (offset - kReleaseMargin) & ~(page - 1);
    if (to <= from) return;
    // Pages of a file mapping given back read from the file again: of a private mapping the scanner's
    // own copies go, and the text is as it was written.
    if (::madvise(m_data + from, to - from, MADV_DONTNEED) == 0) m_releasedTo = to;
}
