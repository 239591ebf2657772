#pragma once
// A device context that draws on a QPainter. The painter's own transform stays the identity: CDC maps
// logical to device units with its documented integer rounding (platform/framework/gdi/dc.h), so that
// what is drawn lands on the same pixels that the hit tests compute. MappingTransform gives the same
// mapping as a QTransform for drawing that Qt does itself (text).
#include <QPainter>
#include <QTransform>

#include "platform/framework/gdi/dc.h"

class CPainterDC : public CDC {
public:
    explicit CPainterDC(QPainter& painter);

    QPainter& GetPainter() { return m_painter; }
    QTransform MappingTransform() const;

protected:
    void DrawDeviceRectangle(const CRect& rect) override;
    void FillDeviceRect(const CRect& rect, COLORREF colour) override;
    void DrawDevicePolyline(const std::vector<CPoint>& points) override;
    void DrawDevicePolygon(const std::vector<CPoint>& points) override;
    BOOL DrawDeviceFrameControl(CRect* rect, UINT type, UINT state) override;
    void OnClipChanged() override;

private:
    void ApplyPenAndBrush();

    QPainter& m_painter;
};

QColor ToQColor(COLORREF colour);
