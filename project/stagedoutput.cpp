/*
 * Keeps a run's outputs apart until they are complete: Begin makes a uniquely named folder inside
 * the output folder, Bring seeds it with earlier outputs, and Commit renames the staged files into
 * place. An empty m_staging means nothing is staged, and Bring and Commit then leave the disk
 * alone. Discard undoes what Begin made and also runs from the destructor.
 */
#include "project/stagedoutput.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The name of the staging folder; the X's become a name of its own for each run.
constexpr const char* kStagingPattern = ".tramvik-output-XXXXXX";

} // namespace

CStagedOutput::CStagedOutput(std::string outputFolder) : m_output(std::move(outputFolder)) {}

CStagedOutput::~CStagedOutput() {
    try {
        Discard();
    } catch (...) {
    }
}

bool CStagedOutput::Begin() {
    std::error_code ec;
    const fs::path output(m_output);
    // The output folder (its path ends with a separator) and every missing folder above it.
    for (fs::path folder = output.parent_path(); !folder.empty() && !fs::exists(folder, ec);
         folder = folder.parent_path()) {
        // Inserting at the front keeps the outermost folder first: when only /a exists, /a/b/c/ is
        // recorded as /a/b, /a/b/c, and Discard removes them from the back.
        m_madeFolders.insert(m_madeFolders.begin(), folder.string());
        if (folder == folder.parent_path()) break;
    }
    fs::create_directories(output, ec);
    std::string pattern = (output / kStagingPattern).string();
    if (ec || !::mkdtemp(pattern.data())) {
        Discard();
        return false;
    }
    m_staging = pattern + "/";
    return true;
}

bool CStagedOutput::Bring(const std::string& output) {
    std::error_code ec;
    if (m_staging.empty() || !fs::is_regular_file(output, ec)) return false;
    // Both paths are resolved before they are compared, so a file that lies outside the output
    // folder by way of .. or a link gives a relative path starting with .. and is refused.
    const fs::path base = fs::weakly_canonical(fs::path(m_output), ec);
    const fs::path relative = fs::weakly_canonical(fs::path(output), ec).lexically_relative(base);
    if (relative.empty() || *relative.begin() == "..") return false;
    const fs::path staged = fs::path(m_staging) / relative;
    fs::create_directories(staged.parent_path(), ec);
    return fs::copy_file(output, staged, fs::copy_options::overwrite_existing, ec) && !ec;
}

std::vector<std::string>
CStagedOutput::Commit(const std::function<bool(const std::string& path)>& mayReplace) {
    std::vector<std::string> failed;
    if (m_staging.empty()) return failed;
    std::vector<fs::path> staged;
    std::error_code ec;
    // The paths are collected before the first rename, so that the tree does not change under the
    // iterator.
    for (fs::recursive_directory_iterator it(m_staging, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) staged.push_back(it->path());
    std::sort(staged.begin(), staged.end());
    for (const fs::path& file : staged) {
        const fs::path target = fs::path(m_output) / fs::relative(file, m_staging, ec);
        std::error_code moved;
        if (mayReplace(target.string())) {
            fs::create_directories(target.parent_path(), moved);
            // The rename alone decides whether this file failed.
            moved.clear();
            fs::rename(file, target, moved);
        } else {
            moved = std::make_error_code(std::errc::operation_not_permitted);
        }
        if (moved) failed.push_back(target.string());
    }
    fs::remove_all(m_staging, ec);
    m_staging.clear();
    // Forgetting these folders keeps a later Discard, such as the destructor's, from removing
    // them.
    m_madeFolders.clear();
    return failed;
}

void CStagedOutput::Discard() {
    std::error_code ec;
    if (!m_staging.empty()) fs::remove_all(m_staging, ec);
    m_staging.clear();
    // Only folders left empty go: the output folder itself when Begin made it, and those above it.
    for (auto it = m_madeFolders.rbegin(); it != m_madeFolders.rend(); ++it)
        fs::remove(*it, ec);
    m_madeFolders.clear();
}
