#pragma once
// The live windows of the dialog editor's control objects: real Qt widgets that look like the control
// and are part of the form. Every one remembers its form object (not owned), takes no focus and lets
// the mouse through to the view's viewport (its own children too), so that presses select the object
// in the layout view and never operate the control; the view's cursor rules apply over them. The
// windows follow their object when the view scrolls; they never move inside a paint.
//
// The classes, one per control kind: a plain window for any other class (its class text, a tiled
// picture, or nothing for an empty static), a report list and a tree (QTreeWidget), a tab strip
// (QTabBar with two sample tabs), a plain progress bar, a disabled scroll bar, and an up-down control
// painted with the classic style's spin arrows. The plain window and the progress bar ask the view for
// the program's move cursor while their object is selected.
#include <QProgressBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QWidget>
#include <string>

class CHyperCtrl;

// Makes widget and its children a live window of object: no focus, transparent for the mouse, placed
// again on the object whenever the view's scroll position changes.
void PrepareLiveWidget(QWidget& widget, CHyperCtrl& object);

class CCustomCtrlWnd : public QWidget {
public:
    // label "Static" without a picture paints nothing; pictureId > 0 tiles that program bitmap.
    CCustomCtrlWnd(CHyperCtrl& object, std::string className, std::string label, unsigned pictureId,
                   bool border);
    // The text shown: the class name as written, "Custom" when it is empty.
    QString GetShownText() const;
    bool HasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CHyperCtrl& m_object;
    std::string m_className;
    std::string m_label;
    QPixmap m_picture;
    bool m_border;
};

class CLiveListCtrl : public QTreeWidget {
public:
    explicit CLiveListCtrl(CHyperCtrl& object);
    CHyperCtrl& GetObject() const { return m_object; }

private:
    CHyperCtrl& m_object;
};

class CLiveTreeCtrl : public QTreeWidget {
public:
    explicit CLiveTreeCtrl(CHyperCtrl& object);
    CHyperCtrl& GetObject() const { return m_object; }

private:
    CHyperCtrl& m_object;
};

class CLiveTabCtrl : public QTabBar {
public:
    // Made with the two sample tabs "Tab" and "Tab".
    explicit CLiveTabCtrl(CHyperCtrl& object);
    CHyperCtrl& GetObject() const { return m_object; }

private:
    CHyperCtrl& m_object;
};

class CLiveProgressCtrl : public QProgressBar {
public:
    explicit CLiveProgressCtrl(CHyperCtrl& object);

private:
    CHyperCtrl& m_object;
};

class CLiveScrollBar : public QScrollBar {
public:
    CLiveScrollBar(CHyperCtrl& object, Qt::Orientation orientation);

private:
    CHyperCtrl& m_object;
};

class CLiveSpinButtonCtrl : public QWidget {
public:
    explicit CLiveSpinButtonCtrl(CHyperCtrl& object);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CHyperCtrl& m_object;
};
