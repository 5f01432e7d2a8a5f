#pragma once
// The custom view the host shows: it draws through the instance's editor object.
#include "platform/rtas/PlugInView.h"

class IFxCustomUI;

class IFxDigiView : public rtas::CCustomView {
 public:
  void DrawRect(const rtas::Rect16& area) override;
  virtual void SetCustomUI(IFxCustomUI* editor) { mEditor = editor; }

 private:
  IFxCustomUI* mEditor = nullptr;  // not owned
};

rtas::CPlugInView* CreateDigiView();
