#pragma once
// The editor of an RTAS instance: a child window of the host window a drawing port stands for,
// with the product's editor opened inside it, sitting at the bottom of the host's client area.
#include <cstdint>

#include "platform/os/Module.h"

class ProcessInterface;
class IFxBase;
class IGraphics;

namespace platform {
class Window;
}

class EditorInterface {
 public:
  virtual ~EditorInterface() = default;
  virtual bool Open(void* parent, int16_t, int16_t) = 0;
  virtual bool Close() = 0;
  virtual void Draw(int16_t left, int16_t top, int16_t right, int16_t bottom) = 0;
  virtual void GetRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) = 0;
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual void Reserved3(int32_t* result) {
    if (result) *result = 0;
  }
};

class IFxCustomUI : public EditorInterface {
 public:
  explicit IFxCustomUI(ProcessInterface* process);
  ~IFxCustomUI() override;

  // parent: the host's platform::Window. False for none or when the child window cannot be made.
  bool Open(void* parent, int16_t, int16_t) override;
  bool Close() override;
  void Draw(int16_t left, int16_t top, int16_t right, int16_t bottom) override;
  void GetRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) override;

  platform::Window* ChildWindow() const noexcept { return mChild; }
  int ChildTop() const noexcept { return mOffsetY; }

 private:
  ProcessInterface* mProcess;  // not owned
  platform::ModuleHandle mModule;
  platform::Window* mParent = nullptr;
  platform::Window* mChild = nullptr;
  int mOffsetY = 0;
  int mParentWidth = 0;
  int mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
  IFxBase* mProduct;     // not owned
  IGraphics* mGraphics;  // not owned
};

// Null when the process is missing or memory runs out.
IFxCustomUI* CreateCustomUI(ProcessInterface* process);
