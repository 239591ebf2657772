/*
 * Hosts one ruler control in a strip of fixed thickness and turns a units choice into a message
 * for the frame. SetOrigin, SetZoom and PlaceRuler do nothing until a control exists, so Create
 * comes first. A menu choice runs from the QAction through OnCmdMsg to the handlers bound in the
 * constructor and on to PostUnits, which leaves this bar's own ruler unchanged.
 */
#include "formviews/rulerbar.h"

#include <QMenu>
#include <QMouseEvent>
#include <tuple>

#include "platform/core/resstrings.h"
#include "resources/stringids.h"

CRulerBar::CRulerBar(QWidget* parent) : CWndT<QWidget>(parent) {
    OnCommand(kInchesCommand, [this] { PostUnits(1); });
    OnCommand(kCentimetersCommand, [this] { PostUnits(0); });
}

CRulerBar::~CRulerBar() = default;

void CRulerBar::CreateRulerCtrl() {
    m_pRuler = new CRulerCtrl(this);
}

BOOL CRulerBar::Create(QObject* frame, unsigned units, BOOL horizontal) {
    m_frame = frame;
    if (!m_pRuler) CreateRulerCtrl();
    m_bHorizontal = horizontal;
    SetDlgCtrlID(this, horizontal ? kHorzId : kVertId);
    SetDlgCtrlID(m_pRuler, CRulerCtrl::kControlId);
    if (horizontal)
        setFixedHeight(ruler::kHorzHeight);
    else
        setFixedWidth(ruler::kVertWidth);
    PlaceRuler();
    return m_pRuler->Init(units, horizontal);
}

void CRulerBar::SetOrigin(int position) {
    if (!m_pRuler) return;
    // Uses the zoom the ruler holds now, so a new zoom must be set before the origin: position 200
    // at zoom 150 gives 300 pixels.
    m_pRuler->SetOrigin(unsigned(m_pRuler->GetZoom()) * unsigned(position) / 100u);
}

void CRulerBar::SetZoom(int percent) {
    if (m_pRuler) m_pRuler->SetZoom(unsigned(percent));
}

void CRulerBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceRuler();
}

void CRulerBar::PlaceRuler() {
    if (!m_pRuler) return;
    if (m_bHorizontal)
        m_pRuler->setGeometry(0, height() - ruler::kHorzHeight, width(), ruler::kHorzHeight);
    else
        m_pRuler->setGeometry(width() - ruler::kVertWidth, 0, ruler::kVertWidth, height());
}

QMenu* CRulerBar::CreateUnitsMenu() {
    auto* menu = new QMenu(this);
    const bool inches = !m_pRuler || m_pRuler->GetUnits() == ruler::kInches;
    for (const auto& [command, text, checked] :
         {std::tuple{kInchesCommand, IDS_RULER_INCHES, inches},
          std::tuple{kCentimetersCommand, IDS_RULER_CENTIMETERS, !inches}}) {
        QAction* action = menu->addAction(QString::fromStdString(LoadResString(text)));
        action->setCheckable(true);
        action->setChecked(checked);
        // The id is copied into the lambda because the loop's binding is gone by the time the
        // action fires.
        connect(action, &QAction::triggered, this,
                [this, id = command] { OnCmdMsg(id, CmdCode::Command, nullptr); });
    }
    return menu;
}

void CRulerBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QMenu* menu = CreateUnitsMenu();
    // popup returns while the menu is still open, so the menu has to delete itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPosition().toPoint());
}

void CRulerBar::PostUnits(WPARAM inches) {
    // The QPointer turns null when the frame is destroyed, and the choice is then dropped.
    if (m_frame) PostMessage(m_frame, kUnitsMessage, inches, 0);
}
