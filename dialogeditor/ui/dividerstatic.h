#pragma once
// A divider static control (no part of the system creates one): an etched line, the button shadow over
// the button highlight, 2 pixels thick through the middle of the window, vertical when the window is
// taller than wide. A horizontal divider shows its text on the line, padded with two spaces on each
// side over the button face, at the left, centre (SS_CENTER) or right (SS_RIGHT).
#include <QWidget>
#include <string>

#include "platform/core/win32types.h"

enum DividerStyle : DWORD { SS_CENTER = 0x0001, SS_RIGHT = 0x0002 };

class CDividerStatic : public QWidget {
public:
    explicit CDividerStatic(DWORD style = 0, QWidget* parent = nullptr) : QWidget(parent), m_style(style) {}
    void SetText(const std::string& text) { m_text = text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DWORD m_style;
    std::string m_text;
};
