#pragma once
// CPaintToolBar: the image editor's "Tools" bar: the edit commands and the drawing tools of one paint
// control, with two width lists and two colour pickers over placeholder buttons. It handles its own
// commands and follows the control's state (tool, history, read-only, colours, widths) at every update.
#include <array>
#include <memory>

#include "formmodel/ui/toolbarex.h"

class CCommandActions;
class CColourPicker;
class CCoolCombo;
class CPntCtrl;

class CPaintToolBar : public CToolBarEx {
    Q_OBJECT

public:
    enum : UINT {
        ID_TOOL_CUT = 52768,
        ID_TOOL_COPY = 52769,
        ID_TOOL_PASTE = 52770,
        ID_TOOL_CLEAR = 52771,
        ID_TOOL_UNDO = 52772,
        ID_TOOL_REDO = 52773,
        ID_TOOL_MAGNIFY = 52774,
        ID_TOOL_FIT = 52775,
        ID_TOOL_RESIZE = 52776,
        ID_TOOL_SELECT = 52777,
        ID_TOOL_PICK_COLOUR = 52778,
        ID_TOOL_FILL = 52779,
        ID_TOOL_TEXT = 52780,
        ID_TOOL_AIRBRUSH = 52781,
        ID_TOOL_UNUSED = 52782,
        ID_TOOL_ERASER = 52783,
        ID_TOOL_PEN = 52784,
        ID_TOOL_LINE = 52785,
        ID_TOOL_ERASER_WIDTH = 52786,
        ID_TOOL_LINE_WIDTH = 52787,
        ID_TOOL_RECTANGLE = 52789,
        ID_TOOL_ROUND_RECT = 52790,
        ID_TOOL_ELLIPSE = 52791,
        ID_TOOL_FILLED_RECT = 52792,
        ID_TOOL_FILLED_ROUND_RECT = 52793,
        ID_TOOL_FILLED_ELLIPSE = 52794,
        ID_TOOL_FOREGROUND = 52795,
        ID_TOOL_TRANSPARENCY = 52796,
        ID_TOOL_FIRST = 52768,
        ID_TOOL_LAST = 52797,
    };
    struct SEntry {
        UINT command; // 0: a separator
        const char* tip;
    };
    static constexpr int kEntryCount = 29;
    static const std::array<SEntry, kEntryCount> kEntries;
    static constexpr std::array<int, 5> kLineWidths = {1, 2, 3, 4, 5};
    static constexpr std::array<int, 4> kEraserWidths = {4, 6, 8, 10};

    // `imageEditor`: without the Magnify, Size to fit window and Resize buttons.
    explicit CPaintToolBar(bool imageEditor, QWidget* parent = nullptr);
    ~CPaintToolBar() override;

    void SetPaintCtrl(CPntCtrl* ctrl);
    CPntCtrl* GetPaintCtrl() const { return m_ctrl; }
    // The four drop-downs are disabled while set.
    void SetReadOnly(bool readOnly);
    // Follows the control: colour tables, colours, widths, read-only; then every button's state.
    void Refresh();
    // The tool tip of a command; "" for none.
    static const char* TipOf(UINT command);
    // The number of button rows.
    int GetRowCount() const;

    CCoolCombo& EraserList() const { return *m_eraserList; }
    CCoolCombo& LineList() const { return *m_lineList; }
    CColourPicker& ForegroundPicker() const { return *m_foreground; }
    CColourPicker& TransparencyPicker() const { return *m_transparency; }

private:
    void OnToolCommand(UINT id);
    void OnUpdateTool(CCmdUI& ui);
    LRESULT OnDropDownNotify(const NMHDR& header, int value);
    void CreateDropDowns();
    void PlaceDropDowns();
    void SetWraps();

    CCoolCombo* m_eraserList;
    CCoolCombo* m_lineList;
    CColourPicker* m_foreground;
    CColourPicker* m_transparency;
    CPntCtrl* m_ctrl = nullptr;
    std::unique_ptr<CCommandActions> m_actions; // the bar is the router of its own commands
    bool m_readOnly = false;
    bool m_imageEditor;
    int m_colourCount = 0;
};
