#pragma once
// CPntTextFmtBar: the "Text Tool" window of the paint control's text tool: the text typed for the
// control to render, with its font, style and alignment. A Qt::Tool window the control owns, shown while
// the text tool is active; its font, alignment and position are kept in the profile section "Text Tool".
#include <QDialog>
#include <array>
#include <string>

#include "imageeditor/texttoolbarlink.h"

class CPntCtrl;
class QTextEdit;
class QToolButton;

// A font as the profile keeps it: the LOGFONT fields, then the face name.
struct SLogFont {
    static constexpr std::size_t kFaceLimit = 31;
    int height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    unsigned italic = 0, underline = 0, strikeOut = 0, charSet = 0, outPrecision = 0, clipPrecision = 0,
             quality = 0, pitchAndFamily = 0;
    std::string face = "System";

    // "%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,%s"; reading cuts the face name to 31 characters.
    std::string Format() const;
    static SLogFont Parse(const std::string& text);
    QFont ToFont(int logicalDpi) const;
    static SLogFont FromFont(const QFont& font, int logicalDpi);
};

class CPntTextFmtBar : public QDialog, public CTextToolBarLink {
    Q_OBJECT

public:
    enum Alignment { kLeft = 0, kCentre = 1, kRight = 2 };
    static constexpr const char* kSection = "Text Tool";
    static constexpr int kNormalWeight = 400;
    static constexpr int kBoldWeight = 700;

    explicit CPntTextFmtBar(CPntCtrl* owner);

    // CTextToolBarLink.
    void Show() override;
    void Hide() override;
    bool IsShown() const override;
    void Clear() override;
    void Focus() override;
    void ForwardKey(const QKeyEvent& event) override;
    bool CutText() override;
    bool CopyText() override;
    bool PasteText() override;

    void SetAlignment(int alignment);
    int GetAlignment() const { return m_alignment; }
    void ApplyFont(const SLogFont& font, bool notify);
    void OnBold();
    void OnItalic();
    void OnUnderline();
    void OnFontDialog();

    QTextEdit& CurrentEdit() const { return *m_edits[std::size_t(m_alignment)]; }
    QToolButton& Button(int index) const { return *m_buttons[std::size_t(index)]; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Start();
    void UpdateButtons();
    void SavePlacement();
    SLogFont OwnerFont() const;

    CPntCtrl* m_owner;
    std::array<QTextEdit*, 3> m_edits{};
    std::array<QToolButton*, 6> m_buttons{}; // left, centre, right, bold, italic, underline
    QString m_title;
    int m_alignment = kLeft;
    bool m_hidden = true;
    bool m_started = false;
};
