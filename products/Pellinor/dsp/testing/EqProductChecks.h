#pragma once
// Checks that the twelve-band equalisers' tests (Pellinor, Orrisan) make of what they share
// (EqProductParts.h), on an instance of either through the recording wrapper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "framework/core/IParamValue.h"
#include "framework/core/testing/ProductSignals.h"
#include "framework/dsp/CSampleRing.h"
#include "products/Pellinor/dsp/EqEngine.h"
#include "products/Pellinor/dsp/EqViewSettings.h"

// A change of the meters' channels (to meterChannelMode), and one of the latency (filter mode
// linearPhaseMode to 0 and back), restart the input meters' delay silent: nothing heard before
// either comes out of it, at any later length. settle(plugin) puts a filter mode's kernels in force.
template <class P, class Settle>
void ExpectInputMeterDelayRestartsSilent(P& plugin, int filterModeIndex, int linearPhaseMode, int meterChannelIndex,
                                         int meterChannelMode, Settle&& settle) {
  using namespace product_signals;
  Set(plugin, filterModeIndex, linearPhaseMode);
  settle(plugin);
  const int longLength = plugin.inputMeterDelay[0].length;
  ASSERT_GT(longLength, 0);
  const Channels noise(2, Noise(size_t(longLength) + 2048, 9, 0.5));
  auto expectSilent = [&](const char* after) {
    for (CSampleRing& ring : plugin.inputMeterDelay) {
      double loudest = 0.0;
      for (int i = 0; i < ring.length; ++i) loudest = std::max(loudest, std::fabs(ring.Process(0.0)));
      EXPECT_EQ(loudest, 0.0) << after;
    }
  };
  RunBlocks(plugin, noise, 2, 512);
  Set(plugin, meterChannelIndex, meterChannelMode);
  expectSilent("a meter channel change");
  RunBlocks(plugin, noise, 2, 512);
  Set(plugin, filterModeIndex, 0);
  settle(plugin);
  ASSERT_LT(plugin.inputMeterDelay[0].length, longLength);
  RunBlocks(plugin, noise, 2, 512);
  Set(plugin, filterModeIndex, linearPhaseMode);
  settle(plugin);
  ASSERT_EQ(plugin.inputMeterDelay[0].length, longLength);
  expectSilent("a longer latency");
}

// Every parameter both equalisers have, found by its name in the order they declare it, set by
// the host away from its default, reaches its own setting (the one the engine and the display
// read) and no other's; "OS Mode" reaches the factor. What lies between them is each product's.
template <class P>
void ExpectSharedParametersReachTheirSettings(P& plugin) {
  using namespace product_signals;
  struct Setting {
    const char* name;
    const char* otherName;  // the second "Main Meter Mode" of one product has a name of its own
    int EqEngineSettings::*engine;
    int EqViewSettings::*whole;
    double EqViewSettings::*plain;
  };
  using V = EqViewSettings;
  const Setting settings[] = {
      {"AB", nullptr, &EqEngineSettings::ab, nullptr, nullptr},
      {"Filter Mode", nullptr, &EqEngineSettings::filterMode, nullptr, nullptr},
      {"FScale", nullptr, nullptr, nullptr, &V::fScale},
      {"FOffset", nullptr, nullptr, nullptr, &V::fOffset},
      {"GScale", nullptr, nullptr, nullptr, &V::gScale},
      {"DBOffset", nullptr, nullptr, nullptr, &V::dbOffset},
      {"Slope", nullptr, nullptr, nullptr, &V::spectrumSlope},
      {"Pre Filter Spectrum", nullptr, nullptr, &V::preFilterSpectrum, nullptr},
      {"Post Filter Spectrum", nullptr, nullptr, &V::postFilterSpectrum, nullptr},
      {"Hold", nullptr, nullptr, &V::hold, nullptr},
      {"Analyzer Mode", nullptr, nullptr, &V::analyzerMode, nullptr},
      {"Phase", nullptr, nullptr, &V::phase, nullptr},
      {"Output Gain", nullptr, nullptr, nullptr, &V::outputGain},
      {"Show Reference", nullptr, nullptr, &V::showReference, nullptr},
      {"Ref AGV", nullptr, nullptr, nullptr, &V::refAgv},
      {"AnalyzerShowGrid", nullptr, nullptr, &V::analyzerShowGrid, nullptr},
      {"Analyzer Speed", nullptr, nullptr, &V::analyzerSpeed, nullptr},
      {"Show Add EQ Curves", nullptr, nullptr, &V::showAddEqCurves, nullptr},
      {"Show Musical Note", nullptr, nullptr, &V::showMusicalNote, nullptr},
      {"EQ Cheat Sheet", nullptr, nullptr, &V::eqCheatSheet, nullptr},
      {"Large Scope", nullptr, nullptr, &V::largeScope, nullptr},
      {"Link EQ", nullptr, nullptr, &V::linkEq, nullptr},
      {"EQ Scale", nullptr, nullptr, nullptr, &V::eqScale},
      {"Smooth Spectrum Curve", nullptr, nullptr, &V::smoothSpectrumCurve, nullptr},
      {"Show only selected curve", nullptr, nullptr, &V::showOnlySelectedCurve, nullptr},
      {"Show Max", nullptr, nullptr, &V::showMax, nullptr},
      {"Frequency Tracking", nullptr, nullptr, &V::frequencyTracking, nullptr},
      {"Spectrogram Mode", nullptr, nullptr, &V::spectrogramMode, nullptr},
      {"Predictive Post Spectrum", nullptr, nullptr, &V::predictivePostSpectrum, nullptr},
      {"Main Meter Mode", nullptr, nullptr, &V::mainMeterMode, nullptr},
      {"Main Meter Mode", "Main Meter Channel Mode", nullptr, &V::mainMeterChannelMode, nullptr},
      {"Fennick Lite Mode", nullptr, nullptr, &V::fennickLiteMode, nullptr},
      {"Toggle Tooltips", nullptr, nullptr, &V::toggleTooltips, nullptr},
  };
  constexpr int kSettings = static_cast<int>(std::size(settings));
  auto read = [&](const Setting& s) {
    return s.engine ? plugin.mirror.*s.engine : s.whole ? plugin.mirror.*s.whole : plugin.mirror.*s.plain;
  };
  auto named = [](const IParamValue* p, const char* name) { return name && std::strcmp(p->Name(), name) == 0; };
  int index = -1;
  for (int k = 0; k < kSettings; ++k) {
    const Setting& s = settings[k];
    SCOPED_TRACE(s.name);
    do ++index;
    while (index < plugin.NumParameters() && !named(plugin.ParameterAt(index), s.name) &&
           !named(plugin.ParameterAt(index), s.otherName));
    ASSERT_LT(index, plugin.NumParameters()) << "not declared in this order";
    const IParamValue& parameter = *plugin.ParameterAt(index);
    double before[kSettings];
    for (int j = 0; j < kSettings; ++j) before[j] = read(settings[j]);
    Set(plugin, index, parameter.defaultValue == parameter.maximum ? parameter.minimum : parameter.maximum);
    ASSERT_NE(parameter.value, parameter.defaultValue);
    EXPECT_EQ(read(s), parameter.value);
    for (int j = 0; j < kSettings; ++j)
      EXPECT_TRUE(j == k || read(settings[j]) == before[j]) << settings[j].name << " moved with it";
  }
  for (int i = 0; i < plugin.NumParameters(); ++i)
    if (named(plugin.ParameterAt(i), "OS Mode")) {
      Set(plugin, i, 2.0);
      EXPECT_EQ(plugin.mirror.osFactor, 4);
    }
}
