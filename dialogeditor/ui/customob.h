#pragma once
// The object of a control of any window class the editor cannot show otherwise, of an empty static and
// of a picture static: a plain live window showing the class text as written (on the window colour), a
// tiled placeholder picture (picture statics), or nothing (empty statics).
#include <string>

#include "formmodel/ui/hyperctrl.h"

constexpr DWORD WS_BORDER = 0x00800000;
// The placeholder tiled in picture statics.
constexpr unsigned kStaticPicturePlaceholder = 3726;

class CCustomOb : public CHyperCtrl {
    DECLARE_SERIAL(CCustomOb)
public:
    CCustomOb() = default;
    // An empty static (label "Static").
    CCustomOb(std::string styleText, std::string exStyleText, std::string classLabel);
    // A picture static: the label and the program bitmap shown tiled.
    CCustomOb(std::string styleText, std::string exStyleText, std::string classLabel, unsigned pictureId);

    void CopyFrom(const CHyperBaseOb& other) override;
    BOOL CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) override;
    DWORD GetStyle() const override { return CHyperCtrl::GetStyle() | WS_BORDER; }
    // Any other class: the class text as written in the CONTROL statement.
    void SetClassName(std::string name) { ClassName = std::move(name); }

    std::string ClassLabel;
    std::string ClassName;
    std::string ExStyleText;
    std::string StyleText;
    unsigned PictureId = 0;
    DWORD UsesPicture = 0;
};
