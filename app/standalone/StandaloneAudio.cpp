/*
 * Opens one RtAudio stream from the settings record and runs the plug-in inside its callback.
 * Control goes from CreateAudioDriver over ListAudioDevices to StartAudioFromSettings, which looks
 * names up in that list, checks rate and channels, closes the old stream, opens the new one and
 * has PrepareStream size everything before the device runs. From then on the library's callback
 * uses the pointer tables, scratch buffers, fade gain and callback count without a lock, so they
 * may be resized only while no stream runs. The mono switch and the xrun count are atomics because
 * other threads touch them meanwhile.
 */
#include "app/standalone/StandaloneAudio.h"

#include <rtaudio/RtAudio.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "app/standalone/DebugPrint.h"
#include "framework/core/IDenormalGuard.h"
#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"

namespace {

// The user pointer is the object handed to openStream. Returning 0 keeps the stream running; a
// nonzero value would end it.
int Callback(void* output, void* input, unsigned frames, double, RtAudioStreamStatus status, void* user) {
  static_cast<StandaloneAudio*>(user)->ProcessDeviceBuffer(
      static_cast<double*>(output), static_cast<const double*>(input), frames,
      (status & (RTAUDIO_INPUT_OVERFLOW | RTAUDIO_OUTPUT_UNDERFLOW)) != 0);
  return 0;
}

const char* DriverText(uint16_t driver) { return driver == 1 ? "JACK" : "ALSA"; }

std::string RateList(const std::vector<unsigned>& rates) {
  std::string list;
  for (size_t i = 0; i < rates.size(); ++i) list += (i ? ", " : "") + std::to_string(rates[i]);
  return list;
}

// A device with unknown rates counts as offering the rate, which leaves the decision to
// openStream. A refusal therefore implies a non-empty list to print.
bool Offers(const AudioDeviceInfo& device, unsigned rate) {
  return !device.probed || device.sampleRates.empty() ||
         std::find(device.sampleRates.begin(), device.sampleRates.end(), rate) != device.sampleRates.end();
}

}  // namespace

StandaloneAudio::StandaloneAudio(SettingsRecords& settings, int maxStreamingChannels) noexcept
    : mSettings(settings), mMaxChannels(maxStreamingChannels) {}

// The scratch buffers and pointer tables are declared after the device and so destroyed before it;
// the stream has to be closed while they still exist.
StandaloneAudio::~StandaloneAudio() { StopAndClose(); }

// The name and id lists keep the old device object's entries, so ListAudioDevices must run before
// an index is used with the new one.
bool StandaloneAudio::CreateAudioDriver() {
  StopAndClose();
  mDevice.reset();
  try {
    mDevice = std::make_unique<RtAudio>(mSettings.current.driver == 1 ? RtAudio::UNIX_JACK : RtAudio::LINUX_ALSA);
  } catch (const RtAudioError& error) {
    error.printMessage();
    mDevice.reset();
  }
  return mDevice != nullptr;
}

AudioDeviceInfo StandaloneAudio::DeviceInfo(int index) const {
  AudioDeviceInfo info;
  if (!mDevice || index < 0) return info;
  try {
    RtAudio::DeviceInfo device = mDevice->getDeviceInfo(unsigned(index));
    info.probed = device.probed;
    info.name = device.name;
    info.inputChannels = device.inputChannels;
    info.outputChannels = device.outputChannels;
    info.sampleRates = device.sampleRates;
  } catch (const RtAudioError& error) {
    error.printMessage();
  }
  return info;
}

// A device that fails its probe still gets a name entry, because a position in mDeviceNames is the
// library's device index. With an output-only device 0, an unprobed 1 and a duplex 2, there are
// three names, the input ids are {2} and the output ids {0, 2}.
void StandaloneAudio::ListAudioDevices() {
  mDeviceNames.clear();
  mInputIds.clear();
  mOutputIds.clear();
  if (!mDevice) return;
  const unsigned count = mDevice->getDeviceCount();
  for (unsigned i = 0; i < count; ++i) {
    AudioDeviceInfo info = DeviceInfo(int(i));
    mDeviceNames.push_back(info.name);
    if (!info.probed) {
      std::printf("%s: Probe Status = Unsuccessful\n", info.name.c_str());
      continue;
    }
    if (info.inputChannels > 0) mInputIds.push_back(int(i));
    if (info.outputChannels > 0) mOutputIds.push_back(int(i));
  }
}

int StandaloneAudio::FindAudioDevice(const std::string& name, bool input) const {
  for (size_t i = 0; i < mDeviceNames.size(); ++i)
    if (mDeviceNames[i] == name) return int(i);
  if (name != kDefaultDevice || !mDevice || mDeviceNames.empty()) return -1;
  unsigned index = input ? mDevice->getDefaultInputDevice() : mDevice->getDefaultOutputDevice();
  // A default device outside the listed range counts as not found, since callers index
  // mDeviceNames with the result.
  return index < mDeviceNames.size() ? int(index) : -1;
}

bool StandaloneAudio::StreamOpen() const { return mDevice && mDevice->isStreamOpen(); }

bool StandaloneAudio::StreamRunning() const { return mDevice && mDevice->isStreamRunning(); }

void StandaloneAudio::StopAndClose() {
  if (!mDevice || !mDevice->isStreamOpen()) return;
  // Aborted, not stopped: the library's JACK stop waits for its callback's wake-up without
  // holding the mutex that wake-up needs, so a wake-up that comes first is missed and the stop
  // waits for ever. An abort drops what is queued and waits for nothing.
  try {
    if (mDevice->isStreamRunning()) mDevice->abortStream();
  } catch (const RtAudioError& error) {
    error.printMessage();
  }
  // Reached even when the abort threw: callers resize buffers or delete the plug-in next, so no
  // callback may come later.
  mDevice->closeStream();
}

bool StandaloneAudio::Fail(std::string reason) {
  mStartError = std::move(reason);
  DebugPrint("could not start the audio stream: %s\n", mStartError.c_str());
  return false;
}

// Everything that can be checked is checked before StopAndClose, so a wrong name, rate or channel
// leaves a stream that is already playing alone. Later failures come after the old stream is gone.
bool StandaloneAudio::StartAudioFromSettings() {
  StandaloneSettings& s = mSettings.current;
  mStartError.clear();
  const bool lowLatency = s.driver == 1;
  const std::string family = DriverText(s.driver);
  // With the low-latency family one device does input and output.
  const std::string& inputName = lowLatency ? s.outdev : s.indev;
  const int input = FindAudioDevice(inputName, true);
  int slots = 2;
  AudioDeviceInfo inputInfo;
  if (input >= 0) {
    inputInfo = DeviceInfo(input);
    DebugPrint("Input Device\n");
    DebugPrint("%s %d: %s, InChCnt (%u), OutChCnt (%u)\n", DriverText(s.driver), input, inputInfo.name.c_str(),
               inputInfo.inputChannels, inputInfo.outputChannels);
    // At least a pair: a one-input device feeds both of the product's channels.
    slots = std::clamp(int(inputInfo.inputChannels), 2, std::max(mMaxChannels, 2));
    DebugPrint("=>Max Streaming Channels: %d:\n", slots);
  }
  const int output = FindAudioDevice(s.outdev, false);
  AudioDeviceInfo outputInfo;
  if (input >= 0 && output >= 0) {
    outputInfo = DeviceInfo(output);
    DebugPrint("Output Device\n");
    DebugPrint("%s %d: %s, InChCnt (%u), OutChCnt (%u)\n", DriverText(s.driver), output, outputInfo.name.c_str(),
               outputInfo.inputChannels, outputInfo.outputChannels);
  }
  // Tested before the names: with no devices both look-ups give -1, and the message would blame a
  // name instead of the missing system.
  if (!mDevice || mDeviceNames.empty())
    return Fail(lowLatency ? "No JACK server is running." : "No ALSA audio device was found.");
  if (input < 0 || output < 0)
    return Fail("The " + family + " device \"" + (input < 0 ? inputName : s.outdev) + "\" was not found.");
  if (!mPlugin) return Fail("There is no plug-in to play.");
  const unsigned rate = SettingNumber(s.sr);
  for (const AudioDeviceInfo* device : {&inputInfo, &outputInfo}) {
    if (Offers(*device, rate)) continue;
    if (lowLatency)
      return Fail("The JACK server runs at " + RateList(device->sampleRates) + " Hz, the settings ask for " +
                  std::to_string(rate) + " Hz.");
    return Fail("The device \"" + device->name + "\" does not run at " + std::to_string(rate) + " Hz (it offers " +
                RateList(device->sampleRates) + " Hz).");
  }
  // Stored before the start so that the copy in lastStarted carries it too.
  s.channelCount = uint16_t(slots);
  // The stream opens only the device channels there are from the first chosen one on.
  const int inputs = std::clamp(int(inputInfo.inputChannels) - (s.in1 - 1), 0, slots);
  // Chosen channels count from 1. With 8 outputs and 2 slots, out1 = 3 leaves 6 and is cut to 2,
  // out1 = 8 leaves 1, and out1 = 9 leaves 0, which is refused. Zero inputs are accepted and give
  // an output-only stream.
  const int outputs = std::clamp(int(outputInfo.outputChannels) - (s.out1 - 1), 0, slots);
  if (outputs == 0)
    return Fail("The device \"" + outputInfo.name + "\" has no output channel " + std::to_string(s.out1) + ".");

  // The old callback reads the vectors that PrepareStream is about to reassign, so it must have
  // ended by here.
  StopAndClose();
  unsigned frames = SettingNumber(s.iovs);
  unsigned signalVectorSize = SettingNumber(s.sigvs);
  DebugPrint("\ntrying to start audio stream @ %u sr, %u iovs, %u sigvs\nindev = %d:%s\noutdev = %d:%s\n", rate,
             frames, signalVectorSize, input, mDeviceNames[size_t(input)].c_str(), output,
             mDeviceNames[size_t(output)].c_str());
  RtAudio::StreamParameters outParams{unsigned(output), unsigned(outputs), unsigned(s.out1 - 1)};
  RtAudio::StreamParameters inParams{unsigned(input), unsigned(inputs), unsigned(s.in1 - 1)};
  RtAudio::StreamOptions options;
  // Each channel lies in one piece, which the k * n offsets in ProcessDeviceBuffer rely on.
  options.flags = RTAUDIO_NONINTERLEAVED;
  try {
    // The frame count goes in by pointer and comes back as granted. Without input parameters the
    // callback receives a null input.
    mDevice->openStream(&outParams, inputs > 0 ? &inParams : nullptr, RTAUDIO_FLOAT64, rate, &frames, Callback, this,
                        &options);
  } catch (const RtAudioError& error) {
    error.printMessage();
    if (mDevice->isStreamOpen()) mDevice->closeStream();
    return Fail(error.getMessage());
  }
  // The library may grant another buffer length than asked for.
  if (!PrepareStream(rate, frames, signalVectorSize, slots, inputs, outputs)) {
    mDevice->closeStream();
    return Fail("The device granted no usable buffer.");
  }
  // Callbacks may arrive as soon as this call is made, so all state they read is complete before
  // it.
  try {
    mDevice->startStream();
  } catch (const RtAudioError& error) {
    error.printMessage();
    return Fail(error.getMessage());
  }
  mSettings.lastStarted = s;
  return true;
}

bool StandaloneAudio::PrepareStream(unsigned rate, unsigned frames, unsigned signalVectorSize, int slots,
                                    int inputs, int outputs) {
  if (!mPlugin || frames == 0 || slots <= 0) return false;
  // Sub-blocks must end inside the device buffer: the largest size that divides the buffer and
  // is no larger than the one asked for.
  if (signalVectorSize == 0) signalVectorSize = 32;
  // The common divisor always tiles the buffer: 512 and 64 give 64, 480 and 64 give 32, 441 and 64
  // give 1. Zero was replaced above because its divisor with the buffer would be the whole buffer.
  mSignalVectorSize = std::gcd(frames, signalVectorSize);
  mBufferFrames = frames;
  mSampleRate = rate;
  mSlots = slots;
  mStreamInputs = inputs;
  mStreamOutputs = outputs;
  // Zero count and gain bring back the silence and the fade for each start. mXruns is not reset
  // and adds up over all starts.
  mCallbacks = 0;
  mFadeGain = 0.0;
  mMonoInput.store(mSettings.current.monoinput != 0);
  // Large enough for the plug-in's own channel counts, so it finds a valid pointer for each of its
  // channels even on a device with fewer.
  const int pointerCount = std::max({mMaxChannels, slots, mPlugin->NumInputs(), mPlugin->NumOutputs()});
  mInputPointers.assign(size_t(pointerCount), nullptr);
  mOutputPointers.assign(size_t(pointerCount), nullptr);
  mInputScratch.assign(size_t(pointerCount) * mSignalVectorSize, 0.0);
  mOutputScratch.assign(size_t(pointerCount) * mSignalVectorSize, 0.0);
  // Held over the whole sequence, so that a MIDI message, which takes the same lock, never meets a
  // half-configured plug-in.
  IScopedLock lock(&mPlugin->instanceLock);
  mPlugin->ChangeBlockSize(int(mSignalVectorSize));
  mPlugin->StoreSampleRate(double(rate));
  mPlugin->ResetProcessing();
  mPlugin->FinishDeferredBuilds();
  mPlugin->StartFromSilence();
  return true;
}

void StandaloneAudio::ProcessDeviceBuffer(double* output, const double* input, unsigned frames, bool xrun) noexcept {
  if (xrun) {
    mXruns.fetch_add(1);
    std::printf("Stream underflow detected!\n");
  }
  const unsigned n = frames;
  const unsigned block = mSignalVectorSize;
  const size_t outputSamples = size_t(mStreamOutputs) * n;
  // A buffer the sub-blocks do not tile (the server changed its length) stays silent.
  if (!mPlugin || block == 0 || n % block != 0 || mCallbacks < kMutedBuffers) {
    std::fill(output, output + outputSamples, 0.0);
    // Silent buffers count as well: counts 0 to 50 are muted and the 52nd buffer is the first one
    // processed.
    ++mCallbacks;
    return;
  }
  IDenormalGuard flushDenormals;
  std::fill(mInputScratch.begin(), mInputScratch.end(), 0.0);
  std::fill(mOutputScratch.begin(), mOutputScratch.end(), 0.0);
  // Mono input, or a one-input device, feeds every slot from the first channel; other slots
  // without a device channel read zeros.
  const bool firstChannelOnly = mMonoInput.load(std::memory_order_relaxed) || mStreamInputs == 1;
  const size_t pointerCount = mInputPointers.size();
  for (unsigned i = 0; i < n; i += block) {
    for (size_t k = 0; k < pointerCount; ++k) {
      // Starts at this slot's zeroed scratch and moves to device memory only if the stream has a
      // channel for it.
      const double* in = &mInputScratch[k * block];
      if (input && int(k) < mSlots && mStreamInputs > 0) {
        if (firstChannelOnly) in = input + i;
        else if (int(k) < mStreamInputs) in = input + k * n + i;
      }
      mInputPointers[k] = const_cast<double*>(in);
      // Channel 1 at frame 64 of a 512-frame buffer is written at offset 576. Channels beyond the
      // stream's outputs land in scratch and are dropped.
      mOutputPointers[k] = int(k) < mStreamOutputs ? output + k * n + i : &mOutputScratch[k * block];
    }
    {
      // Taken anew for each sub-block, so another thread waiting for the plug-in can get in
      // between blocks rather than after the whole buffer.
      IScopedLock lock(&mPlugin->instanceLock);
      mPlugin->ProcessAudioBlock(mInputPointers.data(), mOutputPointers.data(), int(block));
      mPlugin->ApplyRequestedLatencyInBlock();
    }
    if (mFadeGain >= 1.0) continue;  // faded in: the gain is exactly 1
    for (unsigned j = i; j < i + block; ++j) {
      // The gain moves once per frame, the same for all channels: with 512 frames it climbs from
      // 1/512 to 1. Where 1/n is inexact, the minimum stops an overshoot, and a sum just short of
      // 1 is completed by the next frame.
      mFadeGain = std::min(1.0, mFadeGain + 1.0 / n);
      for (int k = 0; k < mStreamOutputs; ++k) output[size_t(k) * n + j] *= mFadeGain;
    }
  }
  ++mCallbacks;
}
