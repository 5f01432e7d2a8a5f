/*
 * Renders audio offline for AudioSuite. The constructor sizes the channel pointer tables from the
 * product, and each ProcessOfflineBuffer call refills them from the library's buffers before
 * running the product over them. With no running transport to ask, position and tempo queries get
 * fixed answers.
 */
#include "framework/formats/rtas/IFxProcessAS.h"

#include <algorithm>

#include "framework/formats/rtas/IFxRTAS.h"

IFxProcessAS::IFxProcessAS(rtas::OSType productId) : IFxProcess(productId) {
  if (Product()) {
    Product()->AttachProcess(this);
    // At least one entry is kept, so the tables are not empty even for a product without inputs or
    // outputs.
    mInputs.assign(size_t(std::max(Product()->NumInputs(), 1)), nullptr);
    mOutputs.assign(size_t(std::max(Product()->NumOutputs(), 1)), nullptr);
  }
}

IFxProcessAS::~IFxProcessAS() { StopProductTick(); }

int IFxProcessAS::ProcessOfflineBuffer(bool bypass) {
  IFxRTAS* product = Product();
  if (!product) return 0;
  // The first input sets the length for the whole call. It must be read before the input loop
  // below, which resets sampleCount to zero.
  const rtas::OfflineBuffer* first = InputBuffer(0);
  const int frames = first ? first->sampleCount : 0;
  for (size_t i = 0; i < mOutputs.size(); ++i) {
    // Cleared first, so a channel without a buffer passes null and not a pointer from the previous
    // call.
    mOutputs[i] = nullptr;
    if (rtas::OfflineBuffer* out = OutputBuffer(int(i))) {
      mOutputs[i] = out->samples;
      out->sampleCount = frames;
    }
  }
  for (size_t i = 0; i < mInputs.size(); ++i) {
    mInputs[i] = nullptr;
    if (rtas::OfflineBuffer* in = InputBuffer(int(i))) {
      mInputs[i] = in->samples;
      in->sampleCount = 0;
    }
  }
  product->SetChannelConnections(NumInputChannels(), NumOutputChannels());
  // AudioSuite renders offline: what a builder had still to make is made before the buffer.
  product->FinishDeferredBuilds();
  if (bypass) product->BypassBlockFloat(mInputs.data(), mOutputs.data(), frames);
  else product->ProcessBlockFloat(mInputs.data(), mOutputs.data(), frames);
  return frames;
}

void IFxProcessAS::TimeSignature(int* numerator, int* denominator) {
  if (numerator) *numerator = 4;
  if (denominator) *denominator = 4;
}

void IFxProcessAS::Transport(double* samplePosition, double* tempo, double* ppqPosition, double* barStart,
                             int* numerator, int* denominator, double* loopStart, double* loopEnd, bool* playing,
                             bool* looping) {
  *samplePosition = 0.0;
  *tempo = 120.0;
  *ppqPosition = 0.0;
  *barStart = 0.0;
  // Numerator and denominator may be null; the other pointers are written without a test.
  TimeSignature(numerator, denominator);
  *loopStart = 0.0;
  *loopEnd = 0.0;
  *playing = false;
  *looping = false;
}
