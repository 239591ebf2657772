#pragma once
// An output sink that holds back what a run writes to one pane or to every pane (rows and clearing)
// until the run is known to have completed, and hands everything else on at once. Release() hands the
// held writes on in their order; a sink destroyed without Release() drops them, so that a cancelled run
// leaves the pane as it was before the run.
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/appcontext.h"

class CHeldPaneSink : public COutputSink {
public:
    CHeldPaneSink(COutputSink& target, OutputPane held) : m_target(target), m_held(held) {}
    // Holds what is written to any pane.
    explicit CHeldPaneSink(COutputSink& target) : m_target(target) {}

    // Held rows answer -1: their index in the pane is not known before the release.
    int AddLine(OutputPane pane, const std::string& text, const COutputKey* key) override;
    void AddMessage(OutputPane pane, const std::string& text, const std::string* location,
                    const COutputKey* key) override;
    int AddLineIn(OutputPane pane, const std::string& text, const COutputKey* key, LCID lcid) override;
    void AddMessageIn(OutputPane pane, const std::string& text, const std::string* location,
                      const COutputKey* key, LCID lcid) override;
    int AddCellsRow(OutputPane pane, const std::vector<std::string>& cells, const COutputKey* key) override;
    void Clear(OutputPane pane) override;

    // Hands the held writes on to the target; later writes go on at once.
    void Release();

private:
    using Write = std::function<void(COutputSink&)>;
    // Holds `write` when it is for the held pane (before the release); otherwise hands it on.
    bool Hold(OutputPane pane, Write write);

    COutputSink& m_target;
    std::optional<OutputPane> m_held; // none: every pane
    bool m_released = false;
    std::vector<Write> m_writes;
};
