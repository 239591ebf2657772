/*
 * Edits one termbase field as two texts, an attribute and a value. SetField splits the field into
 * m_attribute and m_value, the exchange moves both to and from the combos, and GetField joins them
 * again. Reading and showing the value text is left to CNewFieldDialog, so a change to its static
 * conversions changes this dialog too.
 */
#include "project/ui/newquoralexfielddialog.h"

#include "project/ui/newfielddialog.h"
#include "project/ui/simplecombo.h"

namespace {

// Both combos differ only in their items and length limit; the parent given here owns the new
// combo, as Qt does for child widgets.
CSimpleCombo* MakeCombo(QWidget* parent, const QStringList& items, int maxLength) {
    auto* combo = new CSimpleCombo(parent);
    combo->SetItems(items);
    combo->SetMaxLength(maxLength);
    return combo;
}

CDlgTemplate QuoralexFieldTemplate() {
    using Id = CNewQuoralexFieldDialog;
    CDlgTemplate t;
    t.caption = QStringLiteral("Quoralex Field");
    t.cx = 306;
    t.cy = 124;
    t.controls.push_back(
        {Id::IDC_ATTRIBUTE_LABEL, CtlKind::Static, QStringLiteral("Attribute/Index:"), 7, 7, 80, 8, {}});
    t.controls.push_back({Id::IDC_ATTRIBUTE, CtlKind::Custom, {}, 7, 18, 80, 98, [](QWidget* parent) {
                              return MakeCombo(parent, CNewQuoralexFieldDialog::AttributeNames(),
                                               CNewQuoralexFieldDialog::kMaxAttributeLength);
                          }});
    t.controls.push_back({Id::IDC_VALUE_LABEL, CtlKind::Static, QStringLiteral("Value:"), 93, 7, 150, 8, {}});
    t.controls.push_back({Id::IDC_VALUE, CtlKind::Custom, {}, 93, 18, 150, 98, [](QWidget* parent) {
                              // The value combo offers the same kind names as the Glossary Field
                              // dialog, because the same parser reads its text.
                              return MakeCombo(parent, CNewFieldDialog::KindNames(),
                                               CNewQuoralexFieldDialog::kMaxValueLength);
                          }});
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 249, 18, 50, 14, {}});
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 249, 36, 50, 14, {}});
    return t;
}

} // namespace

CNewQuoralexFieldDialog::CNewQuoralexFieldDialog(QWidget* parent) : CDialog(IDD, parent) {
    setObjectName(QStringLiteral("NewQuoralexFieldDialog"));
    SetTemplate(QuoralexFieldTemplate());
}

// These are proposals only: GetField takes the attribute text as it stands and does not compare it
// with this list.
QStringList CNewQuoralexFieldDialog::AttributeNames() {
    return {QStringLiteral("SOURCE"),    QStringLiteral("TARGET"),   QStringLiteral("CONTEXT"),
            QStringLiteral("REFERENCE"), QStringLiteral("PROJECT"),  QStringLiteral("CATEGORY"),
            QStringLiteral("PRODUCT"),   QStringLiteral("PLATFORM"), QStringLiteral("CLIENT")};
}

CSimpleCombo* CNewQuoralexFieldDialog::GetAttributeCombo() const {
    return qobject_cast<CSimpleCombo*>(GetDlgItem(IDC_ATTRIBUTE));
}
CSimpleCombo* CNewQuoralexFieldDialog::GetValueCombo() const {
    return qobject_cast<CSimpleCombo*>(GetDlgItem(IDC_VALUE));
}

CQuoralexField CNewQuoralexFieldDialog::GetField() const {
    // The glossary parser decides text, kind and fixed flag; the attribute plays no part in that
    // and is added as the marker afterwards.
    const CGlossaryField f = CNewFieldDialog::FieldFromValueText(m_value);
    return CQuoralexField(f.GetText(), f.GetKind(), f.IsFixed(), m_attribute.toStdString());
}

void CNewQuoralexFieldDialog::SetField(const CQuoralexField& field) {
    m_field = field;
    // The stored marker is shown unchanged, so an untouched attribute goes back through GetField
    // as the same marker.
    m_attribute = QString::fromStdString(field.GetStoredMarker());
    m_value = CNewFieldDialog::ValueTextOf(field);
}

bool CNewQuoralexFieldDialog::OnInitDialog() {
    DoDataExchange(false);
    return true;
}

bool CNewQuoralexFieldDialog::DoDataExchange(bool save) {
    CSimpleCombo* attribute = GetAttributeCombo();
    CSimpleCombo* value = GetValueCombo();
    // Needs both combos before touching either text, so attribute and value are exchanged together
    // or not at all.
    if (!attribute || !value) return true;
    if (save) {
        m_attribute = attribute->Text();
        m_value = value->Text();
    } else {
        attribute->SetText(m_attribute);
        value->SetText(m_value);
    }
    return true;
}
