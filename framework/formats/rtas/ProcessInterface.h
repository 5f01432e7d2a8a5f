#pragma once
// How the product side of an RTAS instance (IFxRTAS, IFxCustomUI) reaches its process.
#include <cstdint>

#include "platform/os/Module.h"

class IFxBase;
class IGraphics;
class IFxCustomUI;
struct ITransportInfo;

class ProcessInterface {
 public:
  virtual ~ProcessInterface() = default;
  virtual int SetControlValue(int controlIndex, int32_t value) = 0;
  virtual int GetControlValue(int controlIndex, int32_t* value) = 0;
  virtual int GetControlDefault(int controlIndex, int32_t* value) = 0;
  virtual void SetEditor(IFxCustomUI* editor) = 0;
  virtual int TouchControl(int controlIndex) = 0;
  virtual int ReleaseControl(int controlIndex) = 0;
  virtual void RunIdle() = 0;
  virtual platform::ModuleHandle ModuleHandle() = 0;
  virtual int16_t UseResourceFile() = 0;
  virtual void RestoreResourceFile(int16_t previous) = 0;
  virtual IFxBase* Plug() = 0;
  virtual IGraphics* Graphics() = 0;  // null without a product
  virtual void CountStateChange() = 0;
  virtual int MaxBlockSize() = 0;
  virtual double Tempo() = 0;
  virtual void TimeSignature(int* numerator, int* denominator) = 0;
  virtual int SamplePosition() = 0;
  virtual void Transport(double* samplePosition, double* tempo, double* ppqPosition, double* barStart,
                         int* numerator, int* denominator, double* loopStart, double* loopEnd, bool* playing,
                         bool* looping) = 0;
  virtual int HostVersion() = 0;
  // Closes the editor window, rebuilds the product's controls and asks the host for a new view.
  virtual void ResizeEditor(int width, int height, int scaleIndex) = 0;
  // The plain value of a control (a discrete control's whole number, a linear control's value)
  // and the control value of a plain one; false when the library holds no control there.
  virtual bool ControlToPlain(int controlIndex, double* plain) = 0;
  virtual bool PlainToControl(int controlIndex, double plain, int32_t* value) = 0;
};
