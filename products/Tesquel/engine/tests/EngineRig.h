#pragma once
// Drives an engine meter (EbuLoudnessMeter or DialogLoudnessMeter) as a product does, in blocks,
// with the test signals of the loudness meters (dsp/loudness/tests) and, when asked,
// libebur128 measuring the same frames.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dsp/loudness/tests/MeterRig.h"
#include "products/Tesquel/engine/DialogLoudnessMeter.h"
#include "products/Tesquel/engine/EbuLoudnessMeter.h"

inline void SetUpMeter(EbuLoudnessMeter& m, double fs) { m.SetSampleRate(fs); }
inline void SetUpMeter(DialogLoudnessMeter& m, double fs) { m.SetSampleRate(fs, 3000.0); }

// The channel names of each LoudnessChannelConfig, slot by slot.
inline const std::vector<std::vector<std::string>> kConfigLayouts = {
    {"M"}, {"L", "R"}, {"L", "R", "Ls", "Rs"}, {"L", "R", "Ls", "Rs", "LFE"}, {"L", "R", "C", "LFE", "Ls", "Rs"}};

template <class Meter>
class EngineRig {
public:
  static constexpr int kBlock = 512;

  // names: the signal's channels, each fed to its slot of the configuration's layout (in the
  // mono one, the first channel whatever its name); referenceModes 0: no libebur128.
  EngineRig(double sampleRate, int config, std::vector<const char*> names, int referenceModes = 0)
      : mConfig(config), mPlayer(sampleRate, static_cast<int>(names.size())) {
    mMeter = std::make_unique<Meter>();
    SetUpMeter(*mMeter, sampleRate);
    const std::vector<std::string>& layout = kConfigLayouts[config];
    for (const char* name : names) {
      const auto at = std::find(layout.begin(), layout.end(), name);
      mSlot.push_back(config == kLoudnessMono ? (mSlot.empty() ? 0 : -1)
                      : at != layout.end()    ? static_cast<int>(at - layout.begin())
                                              : -1);
    }
    for (auto& c : mBlock) c.assign(kBlock, 0.0);
    if (referenceModes) mReference = std::make_unique<LoudnessReference>(sampleRate, names, referenceModes);
  }
  ~EngineRig() { mMeter->Destroy(); }

  // One frame of the signal's channels.
  void Frame(const double* x) {
    for (size_t k = 0; k < mSlot.size(); ++k)
      if (mSlot[k] >= 0) mBlock[mSlot[k]][mFill] = x[k];
    if (mReference) mReference->Add(x);
    if (++mFill == kBlock) Flush();
  }
  // Interleaved frames of the signal's channels.
  void Frames(const std::vector<double>& x) {
    for (size_t i = 0; i < x.size(); i += mSlot.size()) Frame(&x[i]);
  }
  void Play(const std::vector<Segment>& segments) {
    mPlayer.Play(segments, [this](const double* x) { Frame(x); });
  }
  // Hands the frames so far to the meter.
  void Flush() {
    const double* in[6];
    for (int k = 0; k < 6; ++k) in[k] = mBlock[k].data();
    mMeter->ProcessBlock(in, mFill, mConfig, mTruePeak, mMeasuring);
    mFill = 0;
  }

  Meter& Get() {
    Flush();
    return *mMeter;
  }
  LoudnessReference& Reference() { return *mReference; }
  void SetTruePeak(bool on) {
    Flush();
    mTruePeak = on;
  }
  void SetMeasuring(bool on) {
    Flush();
    mMeasuring = on;
  }

private:
  int mConfig;
  std::vector<int> mSlot;
  SinePlayer mPlayer;
  std::unique_ptr<Meter> mMeter;
  std::vector<double> mBlock[6];
  int mFill = 0;
  bool mTruePeak = false;
  bool mMeasuring = true;
  std::unique_ptr<LoudnessReference> mReference;
};
