#pragma once
// The audio device of the standalone program: the device object of the chosen driver family
// (settings driver 1: JACK, the low-latency family; anything else: ALSA), its device lists, and
// the stream that drives the plug-in. Each device buffer is cut into sub-blocks of the signal
// vector size, and the plug-in processes each in place under its instance lock. After every start
// the output is silent for 51 buffers, then fades in over one buffer to exactly unity.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/standalone/StandaloneSettings.h"

class IFxBase;
class RtAudio;

struct AudioDeviceInfo {
  bool probed = false;
  std::string name;
  unsigned inputChannels = 0, outputChannels = 0;
  std::vector<unsigned> sampleRates;
};

class StandaloneAudio {
 public:
  static constexpr const char* kDefaultDevice = "Default Device";  // the API's default devices
  static constexpr unsigned kMutedBuffers = 51;

  StandaloneAudio(SettingsRecords& settings, int maxStreamingChannels) noexcept;
  ~StandaloneAudio();

  // A new device object for the record's driver, the old one's stream closed first.
  bool CreateAudioDriver();
  void ListAudioDevices();
  const std::vector<std::string>& DeviceNames() const noexcept { return mDeviceNames; }
  const std::vector<int>& InputDeviceIds() const noexcept { return mInputIds; }
  const std::vector<int>& OutputDeviceIds() const noexcept { return mOutputIds; }
  AudioDeviceInfo DeviceInfo(int index) const;
  // The first device of exactly that name; "Default Device" names the API's default when no
  // device is so called. -1 when none.
  int FindAudioDevice(const std::string& name, bool input) const;

  void SetPlugin(IFxBase* plugin) noexcept { mPlugin = plugin; }
  // Opens and starts the stream the current record describes; on success the record becomes
  // the last-started one. False when a device is missing, does not offer the rate or the
  // channels, or the library refuses; StartError then says which, as stderr does.
  bool StartAudioFromSettings();
  const std::string& StartError() const noexcept { return mStartError; }
  // Stops (drops what is queued) and closes the stream, library errors printed; the shell calls
  // it before it deletes the plug-in.
  void StopAndClose();
  bool StreamOpen() const;
  bool StreamRunning() const;

  // What the running stream uses, as granted by the library.
  unsigned BufferFrames() const noexcept { return mBufferFrames; }
  unsigned SignalVectorSize() const noexcept { return mSignalVectorSize; }
  unsigned SampleRate() const noexcept { return mSampleRate; }
  int StreamInputs() const noexcept { return mStreamInputs; }
  int StreamOutputs() const noexcept { return mStreamOutputs; }
  unsigned XrunCount() const noexcept { return mXruns.load(); }
  // The Preferences dialog's "Mono Input": the running stream follows at its next buffer.
  void SetMonoInput(bool mono) noexcept { mMonoInput.store(mono); }

  // Sizes the buffers and the plug-in for a stream and resets the counters, as a start does
  // before the device runs. slots: the product's channel slots; inputs, outputs: the device
  // channels of the stream.
  bool PrepareStream(unsigned rate, unsigned frames, unsigned signalVectorSize, int slots, int inputs,
                     int outputs);
  // One device buffer (non-interleaved: channel k at k x frames), as the library calls it.
  void ProcessDeviceBuffer(double* output, const double* input, unsigned frames, bool xrun) noexcept;

 private:
  bool Fail(std::string reason);

  SettingsRecords& mSettings;
  const int mMaxChannels;
  std::unique_ptr<RtAudio> mDevice;
  IFxBase* mPlugin = nullptr;
  std::vector<std::string> mDeviceNames;
  std::vector<int> mInputIds, mOutputIds;
  std::string mStartError;

  unsigned mBufferFrames = 512, mSignalVectorSize = 32, mSampleRate = 44100;
  int mSlots = 0, mStreamInputs = 0, mStreamOutputs = 0;
  unsigned mCallbacks = 0;
  double mFadeGain = 0.0;
  std::vector<double> mInputScratch, mOutputScratch;
  std::vector<double*> mInputPointers, mOutputPointers;
  std::atomic<unsigned> mXruns{0};
  std::atomic<bool> mMonoInput{false};
};
