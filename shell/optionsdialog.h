#pragma once
// The program's settings store and the Options dialog over it. Created once after the translator has
// logged in and deleted at exit: every page loads its settings group when the object is made, every
// operation reads the current values from the page that owns them (through the settings reader or
// the page members), and the dialog, shown as often as the user asks, writes them back only on OK.
#include <string>
#include <string_view>

#include "shell/optionsstore.h"

class QWidget;

class COptionsDialog : public COptionsStore {
public:
    // Loads every page (the language list included: written with the built-in languages when the
    // registry has none). `programFolder` is the folder the pages' defaults name.
    explicit COptionsDialog(std::string programFolder = {}, QWidget* parent = nullptr);
    ~COptionsDialog() override;

    // Shows the dialog modally; its result is not needed, the OK path has stored the settings.
    int DoModal();
    // The default of a settings group or value as a fresh page gives it ("" when no page owns it).
    std::string GetDefault(std::string_view name) const;

private:
    QWidget* m_parent;
};
