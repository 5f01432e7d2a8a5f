#pragma once
// The wrapper of the standalone program builds: there is no host, so the host queries get fixed
// answers, MIDI output goes to the port chosen in the Preferences dialog and an editor that wants
// another size is rebuilt at once. The shell drives the object directly (StandaloneApp).
#include "framework/formats/standalone/MidiOutput.h"
#include "framework/core/IFxBase.h"
#include "framework/core/IFxWrapperExtras.h"

class IFxStandalone : public IFxBase {
 public:
  // hostContext is the shell's StandaloneInstanceInfo (null: no MIDI output).
  IFxStandalone(void* hostContext, int numParameters, const char* channelLayouts, int numPresets,
                const char* effectName, const char* productName, const char* makerName, int32_t version,
                int32_t uniqueId, int32_t makerId, int latency, bool takesMidi, bool doesChunks, bool isInstrument,
                const IFxWrapperExtras& extras = {}) noexcept;

  void BeginParameterEdit(int) override {}
  void SendParameterValueToHost(int, double) override {}
  void EndParameterEdit(int) override {}
  void RequestHostRefresh() override {}
  int HostSamplePosition() override { return 0; }
  double HostTempo() override { return 120.0; }
  void HostTimeSignature(int*, int*) override {}
  void HostTransport(ITransportInfo*) override {}
  // Rebuilds the editor at the scale; false, so the editor sizes its parent window itself.
  bool ResizeEditorWindow(int width, int height, int scaleIndex) override;
  // Three bytes, a channel message moved to the chosen output channel; false when the plug-in
  // takes no MIDI or there is no port.
  bool SendMidiToHost(const IMidiEvent* message) override;
  bool SendSysExToHost(const ISysExEvent* message) override;

 private:
  MidiOutput* mMidiOutput = nullptr;
  const std::atomic<uint16_t>* mOutputChannel = nullptr;
};
