#pragma once
// CHexView: the view of the hex-view document (a user-defined resource without a text editor of its
// own). It shows the resource's raw bytes read-only as a hexadecimal dump on a CHexArea filling the
// view. The bytes belong to the resource; its document closes before the resource store changes, and its
// views are updated after a change to the resource itself (an untranslated resource drops its bytes).
#include <cstdint>

#include "platform/framework/docview.h"

class CHexArea;
class CUserResource;
class IProjectStorage;

class CHexView : public CView {
    Q_OBJECT
public:
    explicit CHexView(QWidget* parent = nullptr);

    // Keeps the bytes (not copied) and repaints.
    void SetData(const BYTE* data, std::uint32_t length);
    // Shows the resource's target data, asked from the project's storage first (a copy of the source
    // when there is none). False when the resource has no data to show.
    bool ShowResource(CUserResource& resource, IProjectStorage* storage);

    CHexArea& Area() const { return *m_area; }

protected:
    // Shows the bytes its document's resource holds now (a change may have replaced the ones shown).
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;

private:
    CHexArea* m_area;
};
