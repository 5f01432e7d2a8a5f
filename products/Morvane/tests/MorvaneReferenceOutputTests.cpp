// Morvane's outputs over a table of settings (every band type, cut and cascade slopes, channel
// modes, mid/side, the side chain, solo, oversampling) against the outputs recorded in
// tests/data/reference-outputs.txt: a change of how the bands or the meters are computed must not
// change what is heard. Each case keeps a few samples of each output channel and four weighted
// sums over all of them, so a difference in any one sample shows.
//
// QF_WRITE_REFERENCE_OUTPUTS=1 writes the file from the build under test instead of comparing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "products/Morvane/tests/MorvaneSignals.h"

namespace {

using namespace morvane;
using namespace morvane_signals;

constexpr int kFrames = 8192, kBlock = 512;
constexpr int kKeptSamples = 24;  // per channel, spread over the output
constexpr int kSums = 4;
constexpr double kTolerance = 1e-12;  // of a value's scale: rounding, not a change of sound
// Oversampled, the chains convolve in floats, where a change upstream by double rounding may
// round samples to neighbouring floats: the chains' own bound (-120 dB), still far below a
// change of sound.
constexpr double kOversampledTolerance = 1e-6;
constexpr int kOutputs = 2;

using Settings = std::vector<std::pair<int, double>>;

struct ReferenceCase {
  std::string name;
  Settings settings;
  bool sideChainInputs = false;
  bool oversampled = false;
};

// One active band of a type (menu index) at a frequency, gain, Q and slope.
Settings Band(int band, int type, double frequency, double gain, double q, int slope, int channelMode = 0) {
  return {{BandParam(band, kFilterType), type}, {BandParam(band, kFilterFreq), frequency},
          {BandParam(band, kFilterGain), gain}, {BandParam(band, kFilterQ), q},
          {BandParam(band, kFilterSlope), slope}, {BandParam(band, kFilterSource), channelMode},
          {BandParam(band, kFilterActive), 1}};
}

Settings Join(std::initializer_list<Settings> parts) {
  Settings all;
  for (const Settings& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Twelve active bands of mixed types and channel modes, as a full mix session has them.
Settings TwelveBands() {
  const int types[kBands] = {1, 3, 0, 0, 10, 0, 7, 0, 14, 8, 4, 2};
  const double frequencies[kBands] = {40, 90, 180, 300, 500, 800, 1300, 2200, 3500, 6000, 9000, 15000};
  Settings all;
  for (int b = 0; b < kBands; ++b) {
    const Settings band = Band(b, types[b], frequencies[b], b % 2 ? 6.0 : -4.5, 0.5 + 0.3 * b, b % 4, b % 3);
    all.insert(all.end(), band.begin(), band.end());
  }
  return all;
}

std::vector<ReferenceCase> Cases() {
  // The engine reduces from -30 dB, so the detector's filtering reaches the output; the monitor
  // cases hear the band filters themselves.
  const Settings engine = {{kVrdThreshold, -30.0}};
  const Settings monitor = {{kScMonitorToggle, 1}};
  std::vector<ReferenceCase> cases;
  const char* const typeNames[] = {"A-Peak",      "A-Low Cut",    "A-High Cut",  "A-Low Shelf", "A-High Shelf",
                                   "A-Tilt Shelf", "A-Flat Tilt", "A-Band Pass", "A-Notch",     "Gain",
                                   "D-Peak",      "D-Low Cut",    "D-High Cut",  "D-Low Shelf", "D-High Shelf",
                                   "D-Tilt Shelf", "D-Band Pass"};
  for (int type = 0; type <= 16; ++type) {
    const bool sloped = type == 1 || type == 2 || type == 7 || type == 8 || type >= 10;
    for (const int slope : {0, 3}) {
      if (slope > 0 && !sloped) continue;
      const std::string name = std::string(typeNames[type]) + " slope " + std::to_string(slope);
      cases.push_back({name + " monitor", Join({monitor, Band(2, type, 1200, 7.5, 1.4, slope)})});
      cases.push_back({name + " engine", Join({engine, Band(2, type, 1200, -9.0, 0.8, slope)})});
    }
  }
  for (const int type : {1, 2, 7, 8, 11, 12, 16})
    for (const int slope : {1, 8, 15})
      cases.push_back({std::string(typeNames[type]) + " slope " + std::to_string(slope) + " monitor",
                       Join({monitor, Band(5, type, 700, 4.0, 2.0, slope)})});
  cases.push_back({"A-Peak at 0 dB monitor", Join({monitor, Band(0, 0, 3000, 0.0, 1.0, 0)})});
  cases.push_back({"A-Peak near Nyquist monitor", Join({monitor, Band(0, 0, 19000, 12.0, 4.0, 0)})});
  for (const int mode : {1, 2}) {
    const std::string channel = " channel mode " + std::to_string(mode);
    cases.push_back({"peak" + channel + " monitor", Join({monitor, Band(1, 0, 400, 10.0, 1.0, 0, mode)})});
    cases.push_back({"low cut" + channel + " engine", Join({engine, Band(1, 1, 400, 0.0, 0.7, 3, mode)})});
  }
  cases.push_back({"twelve bands monitor", Join({monitor, TwelveBands()})});
  cases.push_back({"twelve bands engine", Join({engine, TwelveBands()})});
  cases.push_back({"twelve bands mid/side engine", Join({engine, {{kFilterMode, 1}}, TwelveBands()})});
  cases.push_back({"twelve bands mid/side monitor", Join({monitor, {{kFilterMode, 1}}, TwelveBands()})});
  cases.push_back({"twelve bands side chain engine", Join({engine, {{kScToggle, 1}}, TwelveBands()}), true});
  cases.push_back({"twelve bands side chain mid/side monitor",
                   Join({monitor, {{kScToggle, 1}, {kFilterMode, 1}}, TwelveBands()}), true});
  cases.push_back({"twelve bands, band 4 soloed, engine",
                   Join({engine, TwelveBands(), {{BandParam(3, kFilterSolo), 1}}})});
  cases.push_back({"twelve bands with AB on", Join({engine, {{kAb, 1}}, TwelveBands()})});
  for (const int os : {1, 2}) {
    const std::string factor = " OS Mode " + std::to_string(os);
    cases.push_back({"defaults" + factor, {{kOsMode, os}}, false, true});
    cases.push_back({"twelve bands" + factor, Join({engine, {{kOsMode, os}}, TwelveBands()}), false, true});
    cases.push_back({"twelve bands mid/side side chain" + factor,
                     Join({engine, {{kOsMode, os}, {kFilterMode, 1}, {kScToggle, 1}}, TwelveBands()}), true, true});
  }
  cases.push_back({"defaults", {}});
  // The meters' read-outs are kept too: every display mode on the input and the output.
  for (const int meterMode : {0, 1, 2, 3, 4})
    for (const int channels : {0, 1, 2, 3, 4})
      cases.push_back({"twelve bands, meter mode " + std::to_string(meterMode) + " channels " + std::to_string(channels),
                       Join({engine, {{kMainMeterMode, meterMode}, {kMainMeterChannelMode, channels}}, TwelveBands()})});
  cases.push_back({"twelve bands, output gain 12 dB, clipping",
                   Join({engine, {{kOutputGain, 12.0}, {kMainMeterChannelMode, 2}}, TwelveBands()})});
  cases.push_back({"twelve bands, level match and delta",
                   Join({engine, {{kFennickLiteMode, 1}, {kDeltaMonitor, 1}}, TwelveBands()})});
  return cases;
}

// What is kept of a case: samples and weighted sums of each output channel, then what the editor
// reads of the meters and the engine.
using Record = std::vector<double>;

Record Render(const ReferenceCase& c) {
  MorvanePtr plugin = MorvaneTest::Make();
  plugin->IFxWrapper::Setup(48000.0, kBlock);
  for (const auto& [index, value] : c.settings) Set(*plugin, index, value);
  Channels in = {Sum(Noise(kFrames, 11, 0.3), Tone(kFrames, 220.0, 0.2)),
                 Sum(Noise(kFrames, 12, 0.3), Tone(kFrames, 3100.0, 0.15))};
  if (c.sideChainInputs) {
    in.push_back(Sum(Noise(kFrames, 13, 0.4), Tone(kFrames, 90.0, 0.3)));
    in.push_back(Noise(kFrames, 14, 0.4));
  }
  const Channels out = RunBlocks(*plugin, in, kOutputs, kBlock);
  Record record;
  for (const std::vector<double>& channel : out) {
    for (int k = 0; k < kKeptSamples; ++k) record.push_back(channel[size_t(kFrames - 1 - k * 331)]);
    for (int s = 0; s < kSums; ++s) {
      // Weights of +-1 from a small generator of the sum's own: no sample can cancel another.
      uint32_t state = 2463534242u + uint32_t(s) * 7919u;
      double sum = 0;
      for (double v : channel) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        sum += (state & 1u) ? v : -v;
      }
      record.push_back(sum);
    }
  }
  for (const CLevelMeter* meter : {&plugin->mainMeters.meterA, &plugin->mainMeters.meterB})
    for (const auto* readout : {&meter->envelopeReadout, &meter->maximumReadout, &meter->minimumReadout})
      record.push_back(*readout);
  record.push_back(plugin->mainMeters.clipA.Output());
  record.push_back(plugin->mainMeters.clipB.Output());
  record.push_back(plugin->GainReductionReadout());
  record.push_back(plugin->SlopeReadout());
  return record;
}

// A value's scale: a sum's is the count of samples it sums, each of which may differ by the
// rounding of its own scale; a sample's or a read-out's is its size, at least 1.
double Scale(size_t k, double value) {
  constexpr size_t kPerChannel = kKeptSamples + kSums;
  if (k < kOutputs * kPerChannel && k % kPerChannel >= kKeptSamples) return kFrames;
  return std::max(1.0, std::fabs(value));
}

std::string DataPath() {
  const char* data = std::getenv("QF_TEST_DATA");
  return std::string(data ? data : ".") + "/tests/data/reference-outputs.txt";
}

// One line a case: the name, a tab, the values.
std::map<std::string, Record> ReadReference(const std::string& path) {
  std::map<std::string, Record> records;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::istringstream values(line.substr(tab + 1));
    Record& record = records[line.substr(0, tab)];
    double v;
    while (values >> v) record.push_back(v);
  }
  return records;
}

// The cases in groups that ctest runs side by side: group g takes every kGroups-th case from g.
class MorvaneReferenceOutputs : public MorvaneTest, public ::testing::WithParamInterface<int> {
 public:
  static constexpr int kGroups = 6;
};

class MorvaneReferenceFile : public MorvaneTest {};

// Writes the file when asked to; else the file holds one record for each case, and only those.
TEST_F(MorvaneReferenceFile, HoldsEveryCase) {
  const std::vector<ReferenceCase> cases = Cases();
  if (std::getenv("QF_WRITE_REFERENCE_OUTPUTS")) {
    std::ofstream file(DataPath());
    for (const ReferenceCase& c : cases) {
      file << c.name << '\t';
      char text[32];
      for (double v : Render(c)) {
        std::snprintf(text, sizeof text, " %.17g", v);
        file << text;
      }
      file << '\n';
    }
    GTEST_SKIP() << "wrote " << DataPath();
  }
  const std::map<std::string, Record> reference = ReadReference(DataPath());
  EXPECT_EQ(reference.size(), cases.size()) << DataPath();
  for (const ReferenceCase& c : cases) EXPECT_EQ(reference.count(c.name), 1u) << c.name;
}

TEST_P(MorvaneReferenceOutputs, EveryCaseSoundsAsRecorded) {
  if (std::getenv("QF_WRITE_REFERENCE_OUTPUTS")) GTEST_SKIP() << "writing the reference";
  const std::vector<ReferenceCase> cases = Cases();
  const std::map<std::string, Record> reference = ReadReference(DataPath());
  for (size_t i = size_t(GetParam()); i < cases.size(); i += kGroups) {
    const ReferenceCase& c = cases[i];
    const auto found = reference.find(c.name);
    ASSERT_NE(found, reference.end()) << c.name;
    const Record record = Render(c);
    ASSERT_EQ(record.size(), found->second.size()) << c.name;
    double worst = 0;
    for (size_t k = 0; k < record.size(); ++k)
      worst = std::max(worst, std::fabs(record[k] - found->second[k]) / Scale(k, found->second[k]));
    EXPECT_LE(worst, c.oversampled ? kOversampledTolerance : kTolerance) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, MorvaneReferenceOutputs, ::testing::Range(0, MorvaneReferenceOutputs::kGroups));

}  // namespace
