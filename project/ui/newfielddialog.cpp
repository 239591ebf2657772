/*
 * Converts one value text to a glossary field and back, and lets the user edit that text in a
 * combo box. m_value carries the state: SetField or SetValueText fills it, OnInitDialog shows it
 * in the combo, a saving exchange reads it back, and GetField parses it on demand. The static
 * conversions need no open dialog, so the termbase field dialog shares them.
 */
#include "project/ui/newfielddialog.h"

#include "project/ui/simplecombo.h"

namespace {

CDlgTemplate FieldTemplate() {
    using Id = CNewFieldDialog;
    CDlgTemplate t;
    t.caption = QStringLiteral("Glossary Field");
    t.cx = 220;
    t.cy = 110;
    t.controls.push_back({Id::IDC_VALUE_LABEL,
                          CtlKind::Static,
                          QStringLiteral("Specify Value for the Field:"),
                          7,
                          7,
                          120,
                          8,
                          {}});
    t.controls.push_back({Id::IDC_VALUE, CtlKind::Custom, {}, 7, 18, 150, 84, [](QWidget* parent) {
                              auto* combo = new CSimpleCombo(parent);
                              combo->SetItems(CNewFieldDialog::KindNames());
                              combo->SetMaxLength(CNewFieldDialog::kMaxValueLength);
                              return combo;
                          }});
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 163, 18, 50, 14, {}});
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 163, 36, 50, 14, {}});
    return t;
}

} // namespace

CNewFieldDialog::CNewFieldDialog(QWidget* parent) : CDialog(IDD, parent) {
    setObjectName(QStringLiteral("NewFieldDialog"));
    SetTemplate(FieldTemplate());
}

CSimpleCombo* CNewFieldDialog::GetValueCombo() const {
    return qobject_cast<CSimpleCombo*>(GetDlgItem(IDC_VALUE));
}

QStringList CNewFieldDialog::KindNames() {
    QStringList names;
    // Relies on the kinds being numbered from 0 with Other last: Other stands for fixed text and
    // has no name to offer.
    for (int kind = 0; kind < static_cast<int>(GlossaryFieldKind::Other); ++kind)
        names << QString::fromStdString(GetGlossaryFieldKindName(kind));
    return names;
}

CGlossaryField CNewFieldDialog::FieldFromValueText(const QString& text) {
    const std::string value = text.toStdString();
    const GlossaryFieldKind kind = GetGlossaryFieldKind(value);
    if (kind == GlossaryFieldKind::Other) return CGlossaryField(value, GlossaryFieldKind::Other, true);
    // The kind says it all, so the typed name is not kept: "Original text" gives a field with
    // empty text and the fixed flag off.
    return CGlossaryField(std::string(), kind, false);
}

QString CNewFieldDialog::ValueTextOf(const CGlossaryField& field) {
    return QString::fromStdString(field.IsFixed() ? field.GetText()
                                                  : GetGlossaryFieldKindName(field.GetKind()));
}

CGlossaryField CNewFieldDialog::GetField() const {
    return FieldFromValueText(m_value);
}

void CNewFieldDialog::SetField(const CGlossaryField& field) {
    m_field = field;
    m_value = ValueTextOf(field);
}

bool CNewFieldDialog::OnInitDialog() {
    // Loads the combo from m_value, so the field or value text has to be set before the dialog
    // opens.
    DoDataExchange(false);
    return true;
}

bool CNewFieldDialog::DoDataExchange(bool save) {
    CSimpleCombo* combo = GetValueCombo();
    // Without the combo the exchange still succeeds and m_value stays as it was.
    if (!combo) return true;
    if (save)
        m_value = combo->Text();
    else
        combo->SetText(m_value);
    return true;
}
