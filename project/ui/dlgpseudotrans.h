#pragma once
// "Pseudo Translation Settings": the expansion of a pseudo-translation run (a slider from 0 to 150 %),
// whether translated files are written, and a live sample of what a text becomes. OK configures a
// CPseudoTrans with these choices, asks for the output folder when files are to be written (remembered
// as the project's output folder) and hands the engine to the run operation the caller installs.
#include <functional>

#include "platform/framework/dialog.h"
#include "project/pseudotrans.h"

class QCheckBox;
class QLabel;
class QSlider;

class CDlgPseudoTrans : public CDialog {
    Q_OBJECT
public:
    enum {
        IDC_SAMPLE_LABEL = 4101,
        IDC_SAMPLE = 4102,
        IDC_EXPANSION_LABEL = 4103,
        IDC_PERCENT = 4104,
        IDC_EXPANSION = 4105,
        IDC_CREATE_OUTPUT = 4106
    };
    static constexpr int kSampleLine = 397;
    static constexpr int kTickInterval = 10;

    // `affixes`: the prefix and suffix choices the engines take (none: the line number on both sides).
    explicit CDlgPseudoTrans(QWidget* parent = nullptr, const IPseudoAffixProvider* affixes = nullptr);

    // The dialog's current expansion and create-output choice.
    CPseudoTransChoices GetChoices() const;
    // The sample as it is shown now.
    QString GetSampleText() const;
    // The sample for the given choices: the "Pseudo Translation" text of line 397, translated for the
    // open project's target language (English without one), as UTF-16.
    static QString MakeSample(const CPseudoTransChoices& choices,
                              const IPseudoAffixProvider* affixes = nullptr);

    // The operation OK runs with the configured engine (the project's pseudo-translation). Without one,
    // OK ends the dialog once the engine and the output folder are settled.
    std::function<bool(CPseudoTrans&)> runOperation;
    // The operation a new dialog starts with (the program sets the project's pseudo-translation at
    // start-up); empty until set.
    static std::function<bool(CPseudoTrans&)>& DefaultOperation();

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;

    QSlider* GetSlider() const;
    QLabel* GetPercentLabel() const;
    QLabel* GetSampleLabel() const;
    QCheckBox* GetCreateOutputBox() const;

private:
    void UpdateSample();

    int m_expansion = CPseudoTrans::kDefaultExpansion;
    bool m_createOutput = false;
    const IPseudoAffixProvider* m_affixes;
};
