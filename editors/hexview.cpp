/*
 * Shows a resource's bytes on a hex area that fills the view. Each update looks up the document's
 * resource again, has its data prepared and hands the area a pointer into it. With no resource or
 * no data the area gets null and length 0, so that it drops the pointer it held before.
 */
#include "editors/hexview.h"

#include <QVBoxLayout>
#include <limits>

#include "editors/hexarea.h"
#include "host/resourcedoc.h"
#include "model/userresource.h"
#include "project/project.h"

CHexView::CHexView(QWidget* parent) : CView(parent), m_area(new CHexArea(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    setFocusProxy(m_area);
}

void CHexView::SetData(const BYTE* data, std::uint32_t length) {
    m_area->SetData(data, length);
}

bool CHexView::ShowResource(CUserResource& resource, IProjectStorage* storage) {
    resource.PrepareData(storage, 1);
    const std::vector<BYTE>* data = resource.TargetData ? &*resource.TargetData : nullptr;
    // The area takes a 32-bit length, so larger data counts as nothing to show; the cast below
    // would otherwise cut its size.
    if (!data || data->empty() || data->size() > std::numeric_limits<std::uint32_t>::max()) {
        SetData(nullptr, 0);
        return false;
    }
    SetData(data->data(), std::uint32_t(data->size()));
    return true;
}

void CHexView::OnUpdate(CView* sender, LPARAM hint, void* hintObject) {
    CView::OnUpdate(sender, hint, hintObject);
    auto* document = dynamic_cast<CResourceDoc*>(GetDocument());
    auto* resource = document ? dynamic_cast<CUserResource*>(document->GetResource()) : nullptr;
    if (!resource) {
        SetData(nullptr, 0);
        return;
    }
    CProject* project = document->GetProject();
    ShowResource(*resource, project ? &project->GetDatabase() : nullptr);
}
