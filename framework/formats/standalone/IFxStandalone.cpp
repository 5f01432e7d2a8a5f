#include "framework/formats/standalone/IFxStandalone.h"

IFxStandalone::IFxStandalone(void* hostContext, int numParameters, const char* channelLayouts, int numPresets,
                             const char* effect, const char* product, const char* maker, int32_t versionPacked,
                             int32_t unique, int32_t maker4cc, int latencySamples, bool midi, bool chunks,
                             bool instrument, const IFxWrapperExtras&) noexcept
    : IFxBase(numParameters, channelLayouts, numPresets, effect, product, maker, versionPacked, unique, maker4cc,
              latencySamples, midi, chunks, instrument, kFormatApp) {
  // Every channel counts as connected: slots without a device channel get the shell's scratch.
  SetInputChannelsConnected(0, NumInputs(), true);
  SetOutputChannelsConnected(0, NumOutputs(), true);
  ChangeBlockSize(1024);  // the shell sets the signal vector size before each stream start
  SetHost("standalone", version);
  if (const auto* info = static_cast<const StandaloneInstanceInfo*>(hostContext)) {
    mMidiOutput = info->midiOutput;
    mOutputChannel = info->outputChannel;
  }
}

bool IFxStandalone::ResizeEditorWindow(int, int, int scaleIndex) {
  if (editor) RebuildGui(scaleIndex);
  return false;
}

bool IFxStandalone::SendMidiToHost(const IMidiEvent* message) {
  if (!takesMidi || !message || !mMidiOutput) return false;
  uint8_t bytes[3] = {message->status, message->data1, message->data2};
  const unsigned channel = mOutputChannel ? mOutputChannel->load(std::memory_order_relaxed) : 0;
  // System messages keep their status: moving them to a channel would turn them into data bytes.
  if (channel >= 1 && channel <= 16 && bytes[0] >= 0x80 && bytes[0] < 0xF0)
    bytes[0] = uint8_t((bytes[0] & 0xF0) | (channel - 1));
  return mMidiOutput->SendMidiBytes(bytes, 3);
}

bool IFxStandalone::SendSysExToHost(const ISysExEvent* message) {
  if (!mMidiOutput || !message || !message->data || message->size <= 0) return false;
  return mMidiOutput->SendMidiBytes(message->data, size_t(message->size));
}
