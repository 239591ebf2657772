#pragma once
// The fixture of the project operation tests: a project (English to German) over scripts in a source
// folder, translated by aligning German copies of the scripts, with every settings switch on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/resstrings.h"
#include "project/project.h"
#include "tests/project/projecttest.h"
#include "tests/support/fakes.h"
#include "tests/support/openproject.h"
#include "tests/support/tools.h"

// A progress dialog whose Cancel is pressed as soon as the Log pane shows `line`.
class CCancelAtLogLine : public CFakeProgress {
public:
    CCancelAtLogLine(const CRecordingOutputSink& output, unsigned line)
        : m_output(output), m_line(LoadResString(line)) {}
    bool IsCancelled() const override {
        const std::vector<std::string> log = m_output.Texts(OutputPane::Log);
        if (!cancelWithdrawn && std::find(log.begin(), log.end(), m_line) != log.end()) pressed = true;
        return CFakeProgress::IsCancelled() || (pressed && !cancelWithdrawn);
    }
    mutable bool pressed = false;

private:
    const CRecordingOutputSink& m_output;
    std::string m_line;
};

class OpsFixture : public ::testing::Test {
protected:
    static constexpr LCID kEnglish = 0x409;
    static constexpr LCID kGerman = 0x407;

    void SetUp() override {
        project.SetProperties("P", "V", "1", kEnglish, kGerman);
        for (const char* group : {"Updating", "Leverage", "RC Output", "PseudoTranslating"})
            app.fakeSettings.values[group] = std::string(11, '1');
        app.fakeSettings.values["Translating"] = "000";
    }

    // A string table of the (id, text) entries.
    static std::string StringTable(const std::vector<std::pair<int, std::string>>& entries) {
        std::string text = "STRINGTABLE\nBEGIN\n";
        for (const auto& [id, entry] : entries)
            text += " " + std::to_string(id) + " \"" + entry + "\"\n";
        return text + "END\n";
    }
    std::string Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir.File(relative)).parent_path());
        WriteFileBytes(dir.File(relative), text);
        return dir.File(relative);
    }
    // The source script `name` in src/ and its German copy in de/.
    std::string Pair(const std::string& name, const std::vector<std::pair<int, std::string>>& english,
                     const std::vector<std::pair<int, std::string>>& german) {
        Write("de/" + name, StringTable(german));
        return Write("src/" + name, StringTable(english));
    }
    // The Log pane's rows from the first one equal to `first` on.
    std::vector<std::string> LogFrom(const std::string& first) const {
        const std::vector<std::string> rows = app.output.Texts(OutputPane::Log);
        for (std::size_t i = rows.size(); i-- > 0;)
            if (rows[i] == first) return std::vector<std::string>(rows.begin() + long(i), rows.end());
        return {};
    }
    std::string LastLog() const {
        const std::vector<std::string> rows = app.output.Texts(OutputPane::Log);
        return rows.empty() ? std::string() : rows.back();
    }

    CTestApp app;
    CTempDir dir;
    COpenTestProject project;
};
