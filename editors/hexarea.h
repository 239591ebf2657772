#pragma once
// CHexArea: the scrolling surface of the hex view. It paints the lines of a block of bytes it does not
// own (hexLine) in a fixed-pitch font, columns being multiples of the font's character width, and
// only the lines that show. The scroll range is the lines times the line height; the keys scroll like
// the scroll bars (Page Up and Down, Home and End, the arrows). Without bytes it shows "No Data
// Available".
#include <QAbstractScrollArea>
#include <QFont>
#include <cstdint>

#include "platform/core/win32types.h"

class CHexArea : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CHexArea(QWidget* parent = nullptr);

    // Keeps the bytes (not copied) and repaints.
    void SetData(const BYTE* data, std::uint32_t length);
    const BYTE* GetData() const { return m_data; }
    std::uint32_t GetLength() const { return m_length; }

    int LineHeight() const { return m_lineHeight; }
    int CharWidth() const { return m_charWidth; }
    std::uint64_t LineCount() const;
    // The first line the viewport shows.
    std::uint64_t FirstVisibleLine() const;
    // The code page the characters are shown in (the system code page unless set).
    void SetCodePage(UINT codePage);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();

    const BYTE* m_data = nullptr;
    std::uint32_t m_length = 0;
    UINT m_codePage = 0;
    QFont m_font;
    int m_lineHeight = 1;
    int m_charWidth = 1;
};
