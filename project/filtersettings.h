#pragma once
// The filter state of the workspace's filter view: which translation states pass the filter, and the
// view the filter is built from. The project keeps one for its lifetime; the filter view and the
// filtered editor documents ask it whether a resource's or item's translation flags pass. Nothing of
// it is stored: every project starts with the initial values (Untranslated only, file view as the
// base). Its window ("Filter Settings") lives in project/ui.
#include "model/flags.h"

class CFilterSettingsDialog {
public:
    int FilterFinalized = 0;
    int FilterLeveraged = 0;
    int FilterLocked = 0;
    int FilterSourceEqualsTarget = 0;
    int FilterTranslated = 0;
    int FilterUntranslated = 1;
    int BaseView = 0; // 0 the file view, 1 the resource view

    // True when the flags hold at least one state whose box is ticked.
    bool PassesFilter(const CFlags& flags) const {
        return (flags.Test(Untranslated) && FilterUntranslated == 1) ||
               (flags.Test(Translated) && FilterTranslated == 1) ||
               (flags.Test(SourceEqualsTarget) && FilterSourceEqualsTarget == 1) ||
               (flags.Test(Finalized) && FilterFinalized == 1) || (flags.Test(Locked) && FilterLocked == 1) ||
               (flags.Test(Leveraged) && FilterLeveraged == 1);
    }

    // "Translated" and "Untranslated" exclude each other: ticking one clears the other.
    void OnTranslatedClicked() {
        if (FilterTranslated == 1) FilterUntranslated = 0;
    }
    void OnUntranslatedClicked() {
        if (FilterUntranslated == 1) FilterTranslated = 0;
    }
};
