#pragma once
// What the outside tool icotool lists and extracts of icon and cursor files.
#include <QDir>
#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/tools.h"

namespace painttest {

constexpr int kIcotoolSeconds = 20;

struct SIcotoolView {
    std::string list;
    QImage image; // the first extracted image
};

// What icotool lists and extracts of each file, extracted into the folder given with it (one shell run).
inline std::vector<SIcotoolView> Icotool(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string marker = "--next--";
    std::string script = "set -e; ";
    for (const auto& [file, folder] : files)
        script += "echo " + marker + "; icotool -l '" + file + "'; mkdir -p '" + folder +
                  "'; icotool -x -o '" + folder + "' '" + file + "'; ";
    const ToolRun run = RunWithTimeout({"sh", "-c", script}, kIcotoolSeconds);
    std::vector<SIcotoolView> views(files.size());
    if (run.exitCode != 0) return views;
    std::size_t at = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        at = run.out.find(marker + "\n", at);
        if (at == std::string::npos) break;
        at += marker.size() + 1;
        views[i].list = run.out.substr(at, run.out.find(marker, at) - at);
        const QDir folder(QString::fromStdString(files[i].second));
        const QStringList pngs = folder.entryList({"*.png"}, QDir::Files, QDir::Name);
        if (!pngs.isEmpty()) views[i].image = QImage(folder.filePath(pngs.front()));
    }
    return views;
}

} // namespace painttest
