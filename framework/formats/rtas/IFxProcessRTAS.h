#pragma once
// The real-time RTAS instance: renders the host's float blocks under the instance lock, hands the
// block's MIDI to the product first, and answers the product's transport questions through the
// DirectMIDI client.
#include "framework/formats/rtas/IFxProcess.h"

class IFxProcessRTAS : public IFxProcess, public rtas::CEffectProcessRTAS {
 public:
  explicit IFxProcessRTAS(rtas::OSType productId);
  ~IFxProcessRTAS() override;

  void RenderBuffers(float** inputs, float** outputs, int frames) override;
  rtas::ComponentResult IsControlAutomatable(int controlIndex, int16_t* automatable) override;
  void DeliverMidiPackets();

  int MaxBlockSize() override;
  double Tempo() override;
  void TimeSignature(int* numerator, int* denominator) override;
  int SamplePosition() override;
  void Transport(double* samplePosition, double* tempo, double* ppqPosition, double* barStart, int* numerator,
                 int* denominator, double* loopStart, double* loopEnd, bool* playing, bool* looping) override;

 protected:
  bool TakesMidiInput() const noexcept override;
};
