#pragma once
// The library's plug-in views: what a host window shows of an instance. A view with no resource
// of its own holds sub-views that it makes by class name through the module's view factory.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtas/RtasTypes.h"

namespace rtas {

class CPlugInView {
 public:
  CPlugInView() = default;
  CPlugInView(const CPlugInView&) = delete;
  CPlugInView& operator=(const CPlugInView&) = delete;
  virtual ~CPlugInView() = default;

  virtual void DrawRect(const Rect16& area);  // the host asks for a repaint of area
  void SetSize(int16_t width, int16_t height) noexcept { mWidth = width, mHeight = height; }
  void SetPosition(int16_t left, int16_t top) noexcept { mLeft = left, mTop = top; }
  int16_t Left() const noexcept { return mLeft; }
  int16_t Top() const noexcept { return mTop; }
  int16_t Width() const noexcept { return mWidth; }
  int16_t Height() const noexcept { return mHeight; }
  // The library's enable flag of the view.
  void SetViewFlag(int32_t flag) noexcept { mFlag = flag; }
  int32_t ViewFlag() const noexcept { return mFlag; }

 private:
  int16_t mLeft = 0, mTop = 0, mWidth = 0, mHeight = 0;
  int32_t mFlag = 1;
};

class CCustomView : public CPlugInView {};

using ViewCreator = CPlugInView* (*)();

// The module's registered view classes.
void RegisterViewCreator(const char* className, ViewCreator creator);
void ClearViewCreators();

class CNoResourceView : public CPlugInView {
 public:
  // Makes the sub-view a description "!ClassName[(...)]" names, sized and placed, and keeps it.
  // Null for a malformed description or a class nobody registered.
  CPlugInView* CreateSubView(const char* description, int16_t x, int16_t y, int16_t width, int16_t height,
                             int32_t flag);
  int NumSubViews() const noexcept { return int(mSubViews.size()); }
  CPlugInView* SubViewAt(int index) const noexcept;
  void DrawRect(const Rect16& area) override;  // every sub-view

 private:
  std::vector<std::unique_ptr<CPlugInView>> mSubViews;
};

}  // namespace rtas
