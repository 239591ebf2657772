// The "Text Tool" window.
#include "imageeditor/pnttextfmtbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>
#include <sstream>

#include "imageeditor/paintctrl.h"
#include "imageeditor/paintmodes.h"
#include "platform/registry/profile.h"

namespace {
// The zero height and weight make ToFont leave size and weight at the QFont defaults.
constexpr const char* kDefaultFont = "0,0,0,0,0,0,0,0,0,0,0,0,0,System";
constexpr int kPointsPerInch = 72;
// The two low bits of the owner's text format hold the Alignment value: 0 left, 1 centre, 2 right.
constexpr UINT kAlignmentBits = 3;
constexpr int kLogFontNumbers = 13;
constexpr std::array<const char*, 6> kButtonTexts = {"L", "C", "R", "B", "I", "U"};
constexpr std::array<const char*, 6> kButtonTips = {"Align left", "Centre", "Align right",
                                                    "Bold",       "Italic", "Underline"};
} // namespace

std::string SLogFont::Format() const {
    // Large enough for the longest numbers: five signed fields of 11 characters and eight unsigned
    // of 10, each with a comma, make 148 plus the terminator. The face is appended outside the
    // buffer, so its length does not matter here.
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,", height, width,
                  escapement, orientation, weight, italic, underline, strikeOut, charSet, outPrecision,
                  clipPrecision, quality, pitchAndFamily);
    return numbers + face;
}

SLogFont SLogFont::Parse(const std::string& text) {
    SLogFont f;
    std::istringstream in(text);
    std::array<long, kLogFontNumbers> v{};
    std::string field;
    // Missing fields stay 0, and strtol turns text that is not a number into 0, so a damaged
    // profile entry still yields a font.
    for (int i = 0; i < kLogFontNumbers && std::getline(in, field, ','); ++i)
        v[std::size_t(i)] = std::strtol(field.c_str(), nullptr, 10);
    f.height = int(v[0]), f.width = int(v[1]), f.escapement = int(v[2]), f.orientation = int(v[3]);
    f.weight = int(v[4]);
    f.italic = unsigned(v[5]), f.underline = unsigned(v[6]), f.strikeOut = unsigned(v[7]);
    f.charSet = unsigned(v[8]), f.outPrecision = unsigned(v[9]), f.clipPrecision = unsigned(v[10]);
    f.quality = unsigned(v[11]), f.pitchAndFamily = unsigned(v[12]);
    // The face is whatever follows the last comma; without a comma the default face stays.
    const std::size_t comma = text.rfind(',');
    if (comma != std::string::npos && comma != 0) f.face = text.substr(comma + 1, kFaceLimit);
    return f;
}

QFont SLogFont::ToFont(int logicalDpi) const {
    QFont font(QString::fromStdString(face));
    // Either sign of height is taken as a pixel size. Zero is skipped because Qt accepts only
    // positive pixel sizes.
    if (height != 0) font.setPixelSize(std::abs(height));
    (void)logicalDpi;
    if (weight > 0) font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    font.setItalic(italic != 0);
    font.setUnderline(underline != 0);
    font.setStrikeOut(strikeOut != 0);
    return font;
}

SLogFont SLogFont::FromFont(const QFont& font, int logicalDpi) {
    SLogFont f;
    // pixelSize() is -1 for a font set in points, which is then converted: 12 points at 96 dpi
    // give 12 * 96 / 72 + 0.5, cut to 16 pixels.
    const int pixels =
        font.pixelSize() > 0 ? font.pixelSize() : int(font.pointSizeF() * logicalDpi / kPointsPerInch + 0.5);
    // Stored negative, as LOGFONT does for a character height; ApplyFont negates it again for the
    // title.
    f.height = -pixels;
    f.weight = int(font.weight());
    f.italic = font.italic(), f.underline = font.underline(), f.strikeOut = font.strikeOut();
    f.face = font.family().toStdString().substr(0, kFaceLimit);
    return f;
}

// Builds one edit box per alignment and shows only the current one once Start has run. The window
// and its widgets are freed through Qt's parent chain, starting at the owner. Nothing is read from
// the profile here.
CPntTextFmtBar::CPntTextFmtBar(CPntCtrl* owner) : QDialog(owner, Qt::Tool), m_owner(owner) {
    m_title = tr("Text Tool");
    setWindowTitle(m_title);
    auto* font = new QToolButton(this);
    font->setText(tr("Font..."));
    connect(font, &QToolButton::clicked, this, &CPntTextFmtBar::OnFontDialog);
    auto* row = new QHBoxLayout;
    row->addWidget(font);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i] = new QToolButton(this);
        m_buttons[i]->setText(QString::fromLatin1(kButtonTexts[i]));
        m_buttons[i]->setToolTip(tr(kButtonTips[i]));
        m_buttons[i]->setCheckable(true);
        row->addWidget(m_buttons[i]);
    }
    row->addStretch();
    // The first three buttons have the same indices as the Alignment values, so the value doubles
    // as the button and edit box index.
    for (int a : {kLeft, kCentre, kRight})
        connect(m_buttons[std::size_t(a)], &QToolButton::clicked, this, [this, a] { SetAlignment(a); });
    connect(m_buttons[3], &QToolButton::clicked, this, &CPntTextFmtBar::OnBold);
    connect(m_buttons[4], &QToolButton::clicked, this, &CPntTextFmtBar::OnItalic);
    connect(m_buttons[5], &QToolButton::clicked, this, &CPntTextFmtBar::OnUnderline);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    constexpr std::array<Qt::Alignment, 3> kAlign = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = new QTextEdit(this);
        m_edits[i]->setAcceptRichText(false);
        m_edits[i]->document()->setDefaultTextOption(QTextOption(kAlign[i]));
        layout->addWidget(m_edits[i], 1);
        connect(m_edits[i], &QTextEdit::textChanged, this, [this, i] {
            // Only the current box reports its text, so changes in the other two, as when Clear
            // empties all three, do not reach the owner.
            if (m_owner && std::size_t(m_alignment) == i) m_owner->SetText(m_edits[i]->toPlainText());
        });
    }
}

// Runs once, from the first Show, and restores the profile's placement, font and alignment.
// Setting m_started first lets SavePlacement record from here on.
void CPntTextFmtBar::Start() {
    m_started = true;
    const int x = int(GetProfileInt(kSection, "X", -1)), y = int(GetProfileInt(kSection, "Y", -1));
    const int w = int(GetProfileInt(kSection, "Width", -1)), h = int(GetProfileInt(kSection, "Height", -1));
    // A missing entry reads as -1, so one absent or negative value is enough to centre the window
    // over its parent instead.
    if (x >= 0 && y >= 0 && w >= 0 && h >= 0)
        setGeometry(x, y, w, h);
    else if (parentWidget())
        move(parentWidget()->mapToGlobal(parentWidget()->rect().center()) - rect().center());
    ApplyFont(SLogFont::Parse(GetProfileString(kSection, "Font", kDefaultFont)), true);
    // Clamped because the value indexes m_edits, and a profile entry can hold any number.
    m_alignment = std::clamp(int(GetProfileInt(kSection, "Alignment", kLeft)), int(kLeft), int(kRight));
    // m_alignment already holds the restored value, so SetAlignment below skips its box swap and
    // only updates the owner and buttons; the boxes must be shown and hidden here.
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i]->setVisible(int(i) == m_alignment);
        m_edits[i]->setEnabled(int(i) == m_alignment);
    }
    SetAlignment(m_alignment);
}

void CPntTextFmtBar::Show() {
    m_hidden = false;
    if (!m_started) Start();
    show();
}

void CPntTextFmtBar::Hide() {
    m_hidden = true;
    hide();
}

// Answers from the window's own flags, not Qt's visibility, so it is false until the first Show.
bool CPntTextFmtBar::IsShown() const {
    return m_started && !m_hidden;
}

void CPntTextFmtBar::Clear() {
    for (QTextEdit* edit : m_edits)
        edit->clear();
}

void CPntTextFmtBar::Focus() {
    if (!CurrentEdit().hasFocus()) CurrentEdit().setFocus(Qt::OtherFocusReason);
}

void CPntTextFmtBar::ForwardKey(const QKeyEvent& event) {
    // sendEvent needs an event it can modify, and the caller's is const, so a copy is sent.
    QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                   ushort(event.count()));
    QApplication::sendEvent(&CurrentEdit(), &copy);
}

void CPntTextFmtBar::keyPressEvent(QKeyEvent* event) {
    Focus();
    ForwardKey(*event);
}

bool CPntTextFmtBar::CutText() {
    CurrentEdit().cut();
    return true;
}

bool CPntTextFmtBar::CopyText() {
    CurrentEdit().copy();
    return true;
}

bool CPntTextFmtBar::PasteText() {
    CurrentEdit().paste();
    return true;
}

// Style changes start from the font the owner really uses, so the buttons need no font state of
// their own. Without an owner the window's own font stands in.
SLogFont CPntTextFmtBar::OwnerFont() const {
    return SLogFont::FromFont(m_owner ? m_owner->GetTextFont() : font(), logicalDpiY());
}

// Sets the font on all three boxes so that a later alignment change keeps it. The owner must get
// it before UpdateButtons and OwnerFont, which read it back.
void CPntTextFmtBar::ApplyFont(const SLogFont& logFont, bool notify) {
    const QFont font = logFont.ToFont(logicalDpiY());
    for (QTextEdit* edit : m_edits)
        edit->setFont(font);
    if (notify && m_owner) m_owner->SetTextFont(font);
    UpdateButtons();
    const SLogFont stored = OwnerFont();
    // Height is negative, hence the sign: -16 at 96 dpi gives 16 * 72 / 96 = 12. The maximum
    // guards against dividing by zero.
    const int points = -stored.height * kPointsPerInch / std::max(logicalDpiY(), 1);
    setWindowTitle(
        QStringLiteral("%1 [%2, %3pt]").arg(m_title, QString::fromStdString(logFont.face)).arg(points));
    // What is saved is the owner's font as FromFont sees it, so fields that it does not fill, such
    // as charSet, are written as 0.
    WriteProfileString(kSection, "Font", stored.Format());
}

void CPntTextFmtBar::SetAlignment(int alignment) {
    if (!m_owner || alignment < kLeft || alignment > kRight) return;
    // Replaces the alignment bits alone; the owner's other format flags are kept.
    m_owner->SetTextFormat((m_owner->GetTextFormat() & ~kAlignmentBits) | UINT(alignment));
    if (alignment != m_alignment) {
        // Taken before m_alignment changes, because CurrentEdit follows it.
        QTextEdit& from = CurrentEdit();
        QTextEdit& to = *m_edits[std::size_t(alignment)];
        const int position = from.textCursor().position(), anchor = from.textCursor().anchor();
        m_alignment = alignment; // the new box's text change reaches the owner
        to.setPlainText(from.toPlainText());
        QTextCursor cursor = to.textCursor();
        // The anchor goes first, then the position with KeepAnchor, so the selection keeps its
        // direction as well as its extent.
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        to.setTextCursor(cursor);
        from.hide(), from.setEnabled(false);
        to.show(), to.setEnabled(true);
        to.setFocus(Qt::OtherFocusReason);
        WriteProfileInt(kSection, "Alignment", alignment);
    }
    UpdateButtons();
}

// Checkable buttons toggle themselves on a click, so their state is set again from the owner's
// format and font after each change.
void CPntTextFmtBar::UpdateButtons() {
    for (QToolButton* b : m_buttons)
        b->setEnabled(m_owner != nullptr);
    if (!m_owner) return;
    const UINT format = m_owner->GetTextFormat();
    m_buttons[0]->setChecked((format & kAlignmentBits) == 0);
    m_buttons[1]->setChecked(format & 1);
    m_buttons[2]->setChecked(format & 2);
    const QFont& f = m_owner->GetTextFont();
    m_buttons[3]->setChecked(f.weight() > kNormalWeight);
    m_buttons[4]->setChecked(f.italic());
    m_buttons[5]->setChecked(f.underline());
}

void CPntTextFmtBar::OnBold() {
    if (!m_owner) return;
    SLogFont f = OwnerFont();
    // Only exactly 400 turns bold; another weight, such as 600, goes back to 400.
    f.weight = f.weight == kNormalWeight ? kBoldWeight : kNormalWeight;
    ApplyFont(f, true);
    Focus();
}

void CPntTextFmtBar::OnItalic() {
    if (!m_owner) return;
    SLogFont f = OwnerFont();
    // FromFont fills this from a bool, so it is 0 or 1 here.
    f.italic = f.italic == 1 ? 0 : 1;
    ApplyFont(f, true);
    Focus();
}

void CPntTextFmtBar::OnUnderline() {
    if (!m_owner) return;
    SLogFont f = OwnerFont();
    f.underline = f.underline == 1 ? 0 : 1;
    ApplyFont(f, true);
    Focus();
}

void CPntTextFmtBar::OnFontDialog() {
    if (!m_owner) return;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, m_owner->GetTextFont(), this, tr("Font"));
    // Cancelling leaves the font, the title and the profile as they were.
    if (ok) ApplyFont(SLogFont::FromFont(chosen, logicalDpiY()), true);
}

void CPntTextFmtBar::closeEvent(QCloseEvent* event) {
    // The close is refused and turned into Hide, so the window keeps its text and can be shown
    // again. The owner then takes the focus and leaves the text tool for select mode.
    event->ignore();
    Hide();
    if (m_owner) {
        m_owner->setFocus(Qt::OtherFocusReason);
        m_owner->SetMode(paintmode::kSelect);
    }
}

void CPntTextFmtBar::SavePlacement() {
    // Move and resize events that arrive before Start has read the profile would otherwise
    // overwrite the stored placement.
    if (!m_started) return;
    const QRect r = frameGeometry();
    WriteProfileInt(kSection, "X", r.x());
    WriteProfileInt(kSection, "Y", r.y());
    WriteProfileInt(kSection, "Width", r.width());
    WriteProfileInt(kSection, "Height", r.height());
}

void CPntTextFmtBar::moveEvent(QMoveEvent* event) {
    SavePlacement();
    QDialog::moveEvent(event);
}

void CPntTextFmtBar::resizeEvent(QResizeEvent* event) {
    SavePlacement();
    QDialog::resizeEvent(event);
}
