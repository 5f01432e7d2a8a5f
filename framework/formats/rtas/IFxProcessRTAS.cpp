/*
 * Renders host blocks through the product and answers the product's questions about block size,
 * tempo and position. A block first updates the channel connections, then either takes the bypass
 * path or delivers its MIDI and renders. Product and MIDI client may both be absent: a block
 * without a product leaves the outputs unwritten, and a transport question without a client
 * returns zero or leaves the caller's values as they were.
 */
#include "framework/formats/rtas/IFxProcessRTAS.h"

#include "framework/core/IMidiEvent.h"
#include "framework/core/IScopedLock.h"
#include "framework/formats/rtas/IFxRTAS.h"
#include "framework/formats/rtas/RtasConfiguration.h"
#include "framework/core/IParamValue.h"

namespace {
constexpr int kFallbackQuantum = 32;
}

IFxProcessRTAS::IFxProcessRTAS(rtas::OSType productId) : IFxProcess(productId) {
  // Must come here, not in the base constructor: AttachProcess calls the virtual MaxBlockSize,
  // which reaches this class's version only once the base part is built.
  if (Product()) Product()->AttachProcess(this);
}

IFxProcessRTAS::~IFxProcessRTAS() { StopProductTick(); }

bool IFxProcessRTAS::TakesMidiInput() const noexcept { return RtasProductConfiguration().takesMidi; }

void IFxProcessRTAS::RenderBuffers(float** inputs, float** outputs, int frames) {
  IFxRTAS* product = Product();
  if (!product || frames < 0) return;
  product->SetChannelConnections(NumInputChannels(), NumOutputChannels());
  if (IsBypassed()) {
    product->BypassBlockFloat(inputs, outputs, frames);
    return;
  }
  DeliverMidiPackets();
  product->ProcessBlockFloat(inputs, outputs, frames);
}

void IFxProcessRTAS::DeliverMidiPackets() {
  IFxRTAS* product = Product();
  if (!mMidiClient || !product) return;
  // The product's MIDI handler shares its state with parameter changes and state reads, so it
  // runs under the instance lock like them.
  IScopedLock lock(&product->instanceLock);
  // The list is fetched again for each buffer, and b must stay below both its count and
  // kMaxDirectMidiCount before buffers[b] is read.
  for (int32_t b = 0;; ++b) {
    const rtas::DirectMidiPacketList* list = mMidiClient->PacketList();
    if (!list || list->count <= 0 || b >= list->count || b >= rtas::kMaxDirectMidiCount) return;
    const rtas::DirectMidiBuffer* buffer = list->buffers[b];
    if (!buffer || !buffer->events) continue;
    const int32_t count = buffer->count < rtas::kMaxDirectMidiCount ? buffer->count : rtas::kMaxDirectMidiCount;
    for (int32_t e = 0; e < count; ++e) {
      const rtas::DirectMidiEvent& event = buffer->events[e];
      const IMidiEvent message{event.sampleOffset, event.status, event.data1, event.data2};
      product->HandleMidiMessage(&message);
    }
  }
}

rtas::ComponentResult IFxProcessRTAS::IsControlAutomatable(int controlIndex, int16_t* automatable) {
  if (!automatable) return rtas::kParamErr;
  // Control 1 is the master bypass and parameters start at control 2, so control 6 asks about
  // parameter 4. A null parameter answers 0, not an error.
  const IParamValue* param = Product() ? Product()->ParameterAt(controlIndex - 2) : nullptr;
  *automatable = controlIndex == 1 || (param && param->automatable) ? 1 : 0;
  return rtas::kNoErr;
}

int IFxProcessRTAS::MaxBlockSize() {
  int32_t quantum = 0;
  rtas::FicGestalt(rtas::FourCC("vqta"), &quantum);
  if (quantum == 0) return kFallbackQuantum;
  using MaximumQuantum = int32_t (*)();
  // A missing export gives a null query, and a result below 1 cannot serve as a block size; both
  // end at 32 frames.
  const auto query = reinterpret_cast<MaximumQuantum>(rtas::FicHostFunction("DAE.DLL", "_FicGetMaximumRTASQuantum@0"));
  const int32_t maximum = query ? query() : 0;
  return maximum < 1 ? kFallbackQuantum : maximum;
}

double IFxProcessRTAS::Tempo() { return mMidiClient ? mMidiClient->Tempo() : 0.0; }

void IFxProcessRTAS::TimeSignature(int* numerator, int* denominator) {
  if (!mMidiClient) return;
  int32_t num = 4, den = 4;
  mMidiClient->TimeSignature(&num, &den);
  if (numerator) *numerator = num;
  if (denominator) *denominator = den;
}

// Keeps the low 32 bits of the 64-bit position: 4294967301 comes out as 5.
int IFxProcessRTAS::SamplePosition() { return mMidiClient ? int(uint32_t(mMidiClient->SamplePosition())) : 0; }

void IFxProcessRTAS::Transport(double* samplePosition, double* tempo, double* ppqPosition, double* barStart,
                               int* numerator, int* denominator, double* loopStart, double* loopEnd, bool* playing,
                               bool* looping) {
  if (!mMidiClient) return;
  const int64_t position = mMidiClient->SamplePosition();
  *samplePosition = double(position);
  *tempo = mMidiClient->Tempo();
  TimeSignature(numerator, denominator);
  *playing = mMidiClient->IsPlaying();
  // While stopped, beats are counted from the resting position. At 120 bpm, 48000 samples at 48
  // kHz are one second or 1920000 ticks, which gives 2.0 quarter notes.
  const int64_t at = *playing ? position : mMidiClient->StoppedSamplePosition();
  *ppqPosition = double(mMidiClient->SampleToTicks(at)) / 960000.0;
  *barStart = 0.0;
  *loopStart = 0.0;
  *loopEnd = 0.0;
  *looping = false;
}
