/*
 * Keeps what a command reports in plain vectors a test can inspect, and puts these recorders into
 * force as the application context. Constructing a CTestApp points the base context's services at
 * its own fakes and installs it; destruction puts back the context that was in force, so nested
 * instances must end in reverse order. Rows of different panes share one vector in arrival order.
 */
#include "tests/support/fakes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

int CRecordingOutputSink::AddLine(OutputPane pane, const std::string& text, const COutputKey* key) {
    rows.push_back(
        {pane, text, std::nullopt, key != nullptr, key ? std::optional<CResourceKey>(*key) : std::nullopt});
    // The index counts this pane's rows alone: after rows for panes A, B, A, a new A row sits at
    // position 3 of the vector but returns 2.
    int n = 0;
    for (const auto& r : rows)
        if (r.pane == pane) ++n;
    return n - 1;
}

void CRecordingOutputSink::AddMessage(OutputPane pane, const std::string& text, const std::string* location,
                                      const COutputKey* key) {
    rows.push_back({pane, text, location ? std::optional<std::string>(*location) : std::nullopt,
                    key != nullptr, key ? std::optional<CResourceKey>(*key) : std::nullopt});
}

int CRecordingOutputSink::AddLineIn(OutputPane pane, const std::string& text, const COutputKey* key,
                                    LCID lcid) {
    const int index = AddLine(pane, text, key);
    // AddLine has just appended the row with language 0, so back() is the one to complete.
    rows.back().lcid = lcid;
    return index;
}

void CRecordingOutputSink::AddMessageIn(OutputPane pane, const std::string& text, const std::string* location,
                                        const COutputKey* key, LCID lcid) {
    AddMessage(pane, text, location, key);
    rows.back().lcid = lcid;
}

void CRecordingOutputSink::Clear(OutputPane pane) {
    std::erase_if(rows, [pane](const RecordedRow& r) { return r.pane == pane; });
}

std::vector<std::string> CRecordingOutputSink::Texts(OutputPane pane) const {
    std::vector<std::string> out;
    for (const auto& r : rows)
        if (r.pane == pane) out.push_back(r.text);
    return out;
}

std::string CFakeSettings::GetValue(std::string_view name) const {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

int CScriptedPrompts::MessageBox(const std::string& text, UINT) {
    shown.push_back(text);
    if (answers.empty()) return IDOK;
    int a = answers.front();
    answers.pop_front();
    return a;
}

CTestApp::CTestApp() {
    outputSink = &output;
    settings = &fakeSettings;
    progress = &fakeProgress;
    prompts = &fakePrompts;
    userName = "Tester";
    m_previous = AfxSetAppContext(this);
    qaFindings = &qaCounters;
    languages = &languageList;
}

void CTestApp::RunWorkerPass(const std::function<void()>& pass, UINT captionId) {
    workerCaptions.push_back(captionId);
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ran;
    std::thread worker([&] {
        ran = std::this_thread::get_id();
        pass();
    });
    // Joining first makes the worker's write to `ran` visible here and keeps the captured
    // references alive while the thread uses them.
    worker.join();
    lastPassOnOtherThread = ran != caller;
}

void CTestApp::BeginFileProgress(const std::vector<std::string>& scripts, UINT statusId) {
    fileProgressScripts = scripts;
    fileProgressStatus = statusId;
    ++fileProgressBegins;
}

void CTestApp::PostFileStatus(int starting, int value) {
    // Recorded before the callback, so onFileStatus already finds its own post at the end.
    fileStatusPosts.emplace_back(starting, value);
    if (onFileStatus) onFileStatus(starting, value);
}

CTestApp::~CTestApp() {
    AfxSetAppContext(m_previous);
}

CTempDir::CTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tramvik-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the buffer holds the real path only after
    // this call.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
    m_path = tmpl;
}

CTempDir::~CTempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec; an exception leaving this
    // destructor would end the program.
    std::filesystem::remove_all(m_path, ec);
}

std::string FixturePath(const std::string& relative) {
    const char* root = std::getenv("TRAMVIK_FIXTURES");
    // An unset or empty TRAMVIK_FIXTURES falls back to the compiled-in folder.
    return std::string(root && *root ? root : TRAMVIK_SOURCE_FIXTURES) + "/" + relative;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
