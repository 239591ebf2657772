#pragma once
// Fills a project's statistics rows as the workspace's file view does: per file (by name) a file row,
// per kind a kind row with its resource rows below it (string-table and #define entries as one group
// row counted by the store), the conditional resources under a group row of their own.
// Used by the statistics tests and the engines benchmark.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/pathfuncs.h"
#include "model/resourceobject.h"
#include "parsing/store/resourcestore.h"
#include "project/project.h"
#include "project/stats.h"
#include "tests/support/filekeys.h"

namespace statstest {

inline void AddKindRows(CStatsRowList& rows, CResourceStore& store, int kind,
                        const std::vector<CResourceObject*>& resources, int level, int conditional) {
    rows.AddRow(std::make_unique<CStatsRow>(CStatsTreeRow{resources.front()->GetTypeName(), "", true, level},
                                            kStatsTotal, 0, 0, 0, 0));
    if (kind == TypeStringTable || kind == TypeHashDefine) {
        const std::int32_t key = resources.front()->GetFileId() * 2 + conditional;
        int words = 0, count = 0;
        store.GetStringStats(kind, key, words, count);
        rows.AddRow(
            std::make_unique<CStatsRow>(CStatsTreeRow{resources.front()->GetTypeName(), "", false, level + 1},
                                        kind, key, words, count, count));
        return;
    }
    for (CResourceObject* r : resources)
        rows.AddRow(std::make_unique<CStatsRow>(CStatsTreeRow{r->GetIdText(), "", false, level + 1}, kind,
                                                r->GetNumber(), r->GetWordCount(true), 1, r->GetItemCount()));
}

inline void FillRows(CProject& project) {
    CResourceStore& store = project.GetStore();
    // file name -> conditional bit -> kind -> resources
    std::map<std::string, std::map<int, std::map<int, std::vector<CResourceObject*>>>> files;
    store.BeginIteration(RK_ALL);
    while (CResourceObject* r = store.GetNextResource())
        files[project.GetDatabase().GetFileName(TestFiles(), r->GetFileId())][r->GetConditional() ? 1 : 0]
             [r->GetTypeCode()]
                 .push_back(r);
    CStatsRowList& rows = project.GetStatsRows();
    rows.Clear();
    for (const auto& [name, groups] : files) {
        rows.AddRow(std::make_unique<CStatsRow>(
            CStatsTreeRow{GetFileNamePart(name), GetFolderPart(name), true, 0}, kStatsTotal, 0, 0, 0, 0));
        for (const auto& [conditional, kinds] : groups) {
            int level = 1;
            if (conditional) {
                rows.AddRow(std::make_unique<CStatsRow>(CStatsTreeRow{"Conditional Resource(s)", "", true, 1},
                                                        kStatsTotal, 0, 0, 0, 0));
                level = 2;
            }
            for (const auto& [kind, resources] : kinds)
                AddKindRows(rows, store, kind, resources, level, conditional);
        }
    }
    rows.Finish();
}

} // namespace statstest
