/*
 * Forwards the host's draw requests to the editor object; without one, nothing is drawn.
 */
#include "framework/formats/rtas/IFxDigiView.h"

#include <new>

#include "framework/formats/rtas/IFxCustomUI.h"

void IFxDigiView::DrawRect(const rtas::Rect16& area) {
  if (mEditor) mEditor->Draw(area.left, area.top, area.right, area.bottom);
}

rtas::CPlugInView* CreateDigiView() { return new (std::nothrow) IFxDigiView; }
