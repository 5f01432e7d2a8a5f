#pragma once
// The offline (AudioSuite) RTAS instance: processes the host's offline buffers with fixed
// transport answers. No build declares an offline effect type today; the class is there for one.
#include <vector>

#include "framework/formats/rtas/IFxProcess.h"

class IFxProcessAS : public IFxProcess, public rtas::CEffectProcessAS {
 public:
  explicit IFxProcessAS(rtas::OSType productId);
  ~IFxProcessAS() override;

  int ProcessOfflineBuffer(bool bypass) override;

  int MaxBlockSize() override { return 8192; }
  double Tempo() override { return 120.0; }
  void TimeSignature(int* numerator, int* denominator) override;
  int SamplePosition() override { return 0; }
  void Transport(double* samplePosition, double* tempo, double* ppqPosition, double* barStart, int* numerator,
                 int* denominator, double* loopStart, double* loopEnd, bool* playing, bool* looping) override;

 private:
  // One pointer per channel of the instance, inputs and outputs each.
  std::vector<float*> mInputs, mOutputs;
};
