#pragma once
// "Quoralex Field": one field of a termbase record: its attribute (the marker that opens its line) and
// its value text, read as in the Glossary Field dialog.
#include "platform/framework/dialog.h"
#include "project/glossaryfields.h"

class CSimpleCombo;

class CNewQuoralexFieldDialog : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 3103,
        IDC_ATTRIBUTE = 3805,
        IDC_VALUE = 3862,
        IDC_ATTRIBUTE_LABEL = 4481,
        IDC_VALUE_LABEL = 4482
    };
    static constexpr int kMaxAttributeLength = 60;
    static constexpr int kMaxValueLength = 255;

    explicit CNewQuoralexFieldDialog(QWidget* parent = nullptr);

    // The field the value text describes, with the attribute text as its marker.
    CQuoralexField GetField() const;
    // Takes a copy of the field: the attribute text becomes its stored marker, the value text its fixed
    // text or its kind's name.
    void SetField(const CQuoralexField& field);

    QString GetAttributeText() const { return m_attribute; }
    QString GetValueText() const { return m_value; }
    void SetAttributeText(const QString& text) { m_attribute = text; }
    void SetValueText(const QString& text) { m_value = text; }
    CSimpleCombo* GetAttributeCombo() const;
    CSimpleCombo* GetValueCombo() const;

    // The attributes offered.
    static QStringList AttributeNames();

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    CQuoralexField m_field{std::string(), GlossaryFieldKind::Other, true, std::string()};
    QString m_attribute;
    QString m_value;
};
