#pragma once
// A project built in code with string-table entries, and an open string table editor on it.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "editors/editordocument.h"
#include "editors/stringtableeditor.h"
#include "model/stringtable.h"
#include "model/ui/celledit.h"
#include "parsing/store/resourcestore.h"
#include "platform/treegrid/sfttree.h"
#include "project/project.h"
#include "tests/support/fakes.h"
#include "tests/support/openproject.h"

// The modifiers of a row move from the target field: Shift with the keypad's '+' or '-'.
inline constexpr Qt::KeyboardModifiers kRowMove = Qt::ShiftModifier | Qt::KeypadModifier;

class EditorTest : public ::testing::Test {
protected:
    // The project's languages: English (USA) to German unless a test says otherwise.
    void MakeProject(LCID target = 0x407) { project.SetProperties("P", "V", "1", 0x409, target); }
    void SetUp() override { MakeProject(TargetLanguage()); }
    virtual LCID TargetLanguage() const { return 0x407; }

    // An entry `id` with the source text (quoted in the model) in file `file`, numbered `number`.
    CStringTableString* Add(const std::string& id, const std::string& text, int file, int number,
                            bool conditional = false) {
        CTextPiece identifier(0x409), source(0x409);
        identifier.SetText(id);
        source.SetText("\"" + text + "\"");
        auto* entry = new CStringTableString(conditional ? 1 : 0, identifier, source);
        entry->SetFileId(file);
        entry->SetNumber(number);
        project.GetStore().AddResource(entry);
        return entry;
    }
    // Gives the entry a target (quoted in the model) and the flags.
    static void Translate(CStringTableString* entry, const std::string& target, LCID lcid, DWORD more = 0) {
        CTextPiece piece(lcid);
        piece.SetText("\"" + target + "\"");
        entry->GetText().SetTarget(CAppRun(), piece);
        if (more) entry->GetText().GetFlags().Set(more);
        entry->UpdateFlags();
    }

    // `count` entries of file 1 added in reverse (numbers 1 .. count for identifiers count .. 1; the grid
    // lists them by identifier), in three states by identifier: one of 1 by 3 translated, one of 2 by 3
    // locked with a target, the others untranslated; in the order added.
    std::vector<CStringTableString*> AddEntriesInThreeStates(int count) {
        std::vector<CStringTableString*> entries;
        for (int i = 0; i < count; ++i) {
            const int id = count - i;
            CStringTableString* entry = Add(std::to_string(id), "Text " + std::to_string(id), 1, i + 1);
            if (id % 3 == 1) Translate(entry, "Text " + std::to_string(id) + " de", 0x407);
            if (id % 3 == 2) Translate(entry, "Fest " + std::to_string(id), 0x407, Locked);
            entries.push_back(entry);
        }
        return entries;
    }

    CStringTableEditor& Open(int fileIndex = 0, bool conditional = false, bool filtered = false) {
        view = std::make_unique<CStringTableEditor>();
        view->resize(900, 520);
        view->show();
        view->activateWindow();
        view->OnInitialUpdate();
        QApplication::processEvents();
        view->ShowStrings(&project, nullptr, fileIndex, conditional, filtered, false);
        QApplication::processEvents();
        return *view;
    }
    CSftTree& Grid() { return view->Grid(); }
    // The row showing identifier `id`, or -1.
    int RowOf(const std::string& id) {
        for (int row = 0; row < Grid().GetRowCount(); ++row)
            if (Grid().GetCellText(row, 1) == QString::fromStdString(id)) return row;
        return -1;
    }
    std::string Cell(int row, int column) { return Grid().GetCellText(row, column).toStdString(); }
    static std::string Target(CStringTableString* entry) { return entry->GetText().GetTarget().GetText(); }
    void TearDown() override {
        view.reset();
        QApplication::processEvents();
    }

    CTestApp app;
    COpenTestProject project;
    std::unique_ptr<CStringTableEditor> view;
};

// The same with Japanese as the target language (code page 932).
class JapaneseEditorTest : public EditorTest {
protected:
    LCID TargetLanguage() const override { return 0x411; }
};

// Sends one typed character (also one QTest cannot spell as a key).
inline void TypeCharacter(QWidget* widget, const QString& character) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &release);
}
