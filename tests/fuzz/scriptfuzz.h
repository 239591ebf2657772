#pragma once
// What the script fuzz targets share: an application context whose settings turn every kind of the
// regeneration on, and whose Parse Errors pane remembers whether an error was reported.
#include <string>
#include <string_view>

#include "model/logging.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "platform/core/appcontext.h"

namespace scriptfuzz {

// The path a fuzzed script stands for: its includes are looked up in a folder that does not exist, so
// that every include is reported missing as for a file there.
inline const std::string kScriptPath = "/nonexistent-tramvik-fuzz/script.rc";
inline constexpr LCID kLanguage = 1033;

class CSettings : public CSettingsReader {
public:
    std::string GetValue(std::string_view name) const override {
        if (name == switches::RcOutput::Group) return std::string(switches::RcOutput::Count, '1');
        // Missing includes and identifiers reported; no search along INCLUDE or PATH.
        if (name == switches::RcParser::Group) return "00011";
        return std::string();
    }
};

class CErrorSink : public COutputSink {
public:
    int AddLine(OutputPane, const std::string&, const COutputKey*) override { return 0; }
    void AddMessage(OutputPane pane, const std::string& text, const std::string*,
                    const COutputKey*) override {
        if (pane != OutputPane::ParseErrors) return;
        for (const std::string& prefix : m_severePrefixes)
            if (text.compare(0, prefix.size(), prefix) == 0) m_hadError = true;
    }
    void Clear(OutputPane) override {}
    bool HadError() const { return m_hadError; }
    void Reset() { m_hadError = false; }

private:
    const std::string m_severePrefixes[2] = {CMessageSeverity(sevError).GetPrefix(),
                                             CMessageSeverity(sevBug).GetPrefix()};
    bool m_hadError = false;
};

// The context every input runs in, installed once, and the command's context built from it.
struct CContext {
    CContext() : run(Install(*this)) {}
    CSettings settings;
    CErrorSink sink;
    CAppContext app;
    CRunContext run;

private:
    static CRunServices Install(CContext& context) {
        context.app.settings = &context.settings;
        context.app.outputSink = &context.sink;
        AfxSetAppContext(&context.app);
        return RunServicesOf(context.app);
    }
};

inline CContext& Context() {
    static CContext context;
    return context;
}

} // namespace scriptfuzz
