#pragma once
// "Glossary Field": one field of a delimited glossary line, entered as a value text. A text that names a
// field kind ("Original text", ...) gives a field of that kind; any other text a field of fixed text.
#include "platform/framework/dialog.h"
#include "project/glossaryfields.h"

class CSimpleCombo;

class CNewFieldDialog : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 3102, IDC_VALUE = 3862, IDC_VALUE_LABEL = 4480 };
    static constexpr int kMaxValueLength = 255;

    explicit CNewFieldDialog(QWidget* parent = nullptr);

    // The field the value text describes.
    CGlossaryField GetField() const;
    // Takes a copy of the field; the value text becomes its fixed text or its kind's name.
    void SetField(const CGlossaryField& field);

    QString GetValueText() const { return m_value; }
    void SetValueText(const QString& text) { m_value = text; }
    CSimpleCombo* GetValueCombo() const;

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;

    // ---- shared with the termbase field dialog ----
    // The field a value text describes (kind and fixed flag; the text for a fixed field).
    static CGlossaryField FieldFromValueText(const QString& text);
    // The value text that shows a field.
    static QString ValueTextOf(const CGlossaryField& field);
    // The display names of the kinds a value text may name, in kind order.
    static QStringList KindNames();

private:
    CGlossaryField m_field{std::string(), GlossaryFieldKind::Other, true};
    QString m_value;
};
