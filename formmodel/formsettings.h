#pragma once
// The one settings object shared by the form model and the form views: default fonts and folders,
// switches of the layout editor, the open views and frames, and positions kept between windows. Nothing
// stores it: every run starts from the defaults.
#include <string>
#include <vector>

#include "formmodel/formviewinterface.h"
#include "formmodel/objectarray.h"
#include "platform/core/logfont.h"

class CHyperRunFrame;
class CDockingBar;

struct FormIntPair {
    int x = 0;
    int y = 0;
};

class CFormSettings {
public:
    // Where the object bar docks (any other value: on the right).
    static constexpr int kObjectBarFloating = 0;
    static constexpr int kObjectBarDockedLeft = 4096;

    CFormSettings();
    CFormSettings(const CFormSettings&) = delete;
    CFormSettings& operator=(const CFormSettings&) = delete;

    // Deletes the objects the settings own (the copied objects). Called by the shell's shutdown and the
    // test environment before the application object goes, since form objects may own windows.
    void ReleaseObjects() { CopiedObjects.DeleteAll(); }

    LOGFONT DefaultObjectFont;
    LOGFONT DefaultFixedFont;
    std::vector<IFormView*> OpenViews; // the open form views (each joins at its initial update), not owned
    std::string FormFolder = ".";
    std::string ImageFolder = ".";
    BOOL UseRawColours = FALSE;
    BOOL ColourLiveControls = TRUE;
    BOOL UndoEnabled = TRUE;
    int UndoLimit = 20;
    BOOL ShowSelection = TRUE;
    BOOL ArrowKeySelection = FALSE;
    BOOL KeyboardFocusOption = TRUE;
    CObjectArray CopiedObjects; // owned copies kept for a later paste
    FormIntPair PasteOffset{0, 0};
    FormIntPair SheetState{-1, 1};
    BOOL SheetFlag = FALSE;
    BOOL SaveThumbnail = FALSE;
    FormIntPair ObjectBarFloatPosition{40, 40};
    int ObjectBarDock = kObjectBarFloating;
    FormIntPair NextFramePosition{-1, -1};
    std::vector<CHyperRunFrame*>
        OpenFrames; // the open form frames (each joins at its first activation), not owned
    int FrameCount = 0;
    BOOL ShowObjectBar = TRUE;
    BOOL ShowLayoutBar = TRUE;
    BOOL LayoutBarAlways = TRUE;
    CDockingBar* HostBar = nullptr; // the docking bar hosting the property list; none in this system
    BOOL EditKeyOption = FALSE;
    int AutoScrollDelay = 30;
    BOOL KeepBarsWhenMinimized = FALSE;
    BOOL ClickSearchFromFirstObject = TRUE;
    BOOL AlternateSelection = FALSE;
};

// The single settings object; never null.
CFormSettings* GetFormSettings();
