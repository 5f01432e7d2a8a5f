/*
 * Pins how a host's product name becomes a number, how that number becomes a display name, and
 * what a plug-in wrapper does with the result. The first two tests call the free lookup functions
 * directly. The later ones go through a RecordingWrapper, where SetHost has to run before the
 * latency report, because the report depends on the host identified. The recorder keeps the calls
 * made to the host, so a latency change is checked both as a call and in the stored fields.
 */
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/HostIdentification.h"
#include "framework/core/testing/RecordingWrapper.h"

namespace {

// Matching looks for fragments anywhere in the name and ignores case, so "Olive Tree" gets 9
// through the "live" it shares with "Ableton Live 11". A name holding several fragments gets a
// single id, which makes the table order part of the behaviour. Null, empty and unmatched names
// all give 0.
TEST(HostIdFromName, FragmentsInTableOrder) {
  struct Case {
    const char* name;
    int id;
  } cases[] = {
      {"Cubase Pro 10", 3},
      {"REAPER64", 1},
      {"Pro Tools", 0},
      {"ProTools", 2},
      {"Adobe Audition", 17},
      {"GoldWave", 17} /* "gold" before "gwvst" */,
      {"gwvst host", 31},
      {"Studio One", 0},
      {"PreSonus Studio One", 26},
      {"Nuendo with Cubase inside", 3},
      {"Ableton Live 11", 9},
      {"Olive Tree", 9},
      {"Digital Performer", 23},
      {"Bitwig Studio", 33},
      {"bitwig", 0},
      {"Blue Cat's VST Host", 39},
      {"iZotope RX 10", 37},
      {"FL Studio (fruity wrapper)", 7},
      {"SADiE 6", 40},
      {"Waveform 12", 32},
      {"WaveLab Pro", 29},
      {"Reason", 30},
      {"standalone", 24},
      {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HostIdFromName(c.name), c.id) << (c.name ? c.name : "null");
  // Only the first 255 characters take part.
  EXPECT_EQ(HostIdFromName((std::string(250, 'x') + "reaper").c_str()), 0);
  // 249 + 6 = 255, so the whole fragment still fits; one more leading character pushes the final
  // "r" out and nothing matches.
  EXPECT_EQ(HostIdFromName((std::string(249, 'x') + "reaper").c_str()), 1);
}

// This is no inverse of the name lookup: "GoldWave" also gets 17, which displays as "Audition".
// Numbers without a name, inside the range or beyond either end, give "Unknown".
TEST(HostNameFromId, DisplayNames) {
  struct Case {
    int id;
    const char* name;
  } cases[] = {
      {6, "Vegas"},
      {17, "Audition"},
      {37, "iZotope RX Audio Editor"},
      {39, "Blue Cat's VST Host"},
      {10, "Unknown"},
      {11, "Unknown"},
      {19, "Unknown"},
      {0, "Unknown"},
      {-1, "Unknown"},
      {41, "Unknown"},
  };
  for (const Case& c : cases) {
    char out[kHostNameSize];
    HostNameFromId(c.id, out);
    EXPECT_STREQ(out, c.name) << c.id;
  }
}

TEST(IFxBase, SetHostAndTheIdentityTexts) {
  RecordingWrapper fx(0, "2-2", 0, kFormatAAX);
  EXPECT_STREQ(fx.HostNameText().Get(), "Unknown") << "before identification";
  fx.SetHost("REAPER64", 0x0A0B0C);
  EXPECT_EQ(fx.HostId(), 1);
  EXPECT_EQ(fx.hostVersion, 0x0A0B0C);
  EXPECT_STREQ(fx.HostNameText().Get(), "Reaper");
  // An unrecognised name resets the id to 0 instead of keeping the earlier host.
  fx.SetHost("Some Host", 0);
  EXPECT_EQ(fx.HostId(), 0);
  EXPECT_STREQ(fx.FormatName(), "AAX");
  EXPECT_STREQ(IFxBase::ArchitectureName(), sizeof(void*) == 8 ? "x64" : "x32");
  const char* names[] = {"VST2", "VST3", "AU", "RTAS", "AAX", "App", "", ""};
  const int ids[] = {0, 1, 2, 3, 4, 5, 6, -1};
  for (int i = 0; i < 8; ++i) {
    RecordingWrapper build(0, nullptr, 0, ids[i]);
    EXPECT_STREQ(build.FormatName(), names[i]) << ids[i];
  }
}

}  // namespace

namespace {

TEST(ReportLatencyForHost, AtOnceForTheListedHostsWhenTheLatencyChanges) {
  EXPECT_EQ(std::vector<int>(std::begin(kLatencyAtOnceHosts), std::end(kLatencyAtOnceHosts)),
            (std::vector<int>{HostIdFromName("presonus"), HostIdFromName("fruity"), HostIdFromName("waveform"),
                              HostIdFromName("sadie")}));
  struct Case {
    const char* host;
    int samples;
    bool reported;
  };
  const Case cases[] = {
      {"PreSonus Studio One", 300, true},
      {"Fruity Loops", 300, true},
      {"Tracktion Waveform 12", 300, true},
      {"SADiE 6", 300, true},
      {"Studio One presonus", 100, false} /* the latency already */,
      {"Cubase", 300, false},
      {"", 300, false} /* none identified */,
  };
  for (const Case& c : cases) {
    // Each case starts from a latency of 100, so asking for 100 is no change and must not reach
    // the host.
    RecordingWrapper fx(1, "2-2", 100);
    fx.SetHost(c.host, 0);
    fx.ReportLatencyForHost(c.samples, kLatencyAtOnceHosts);
    EXPECT_EQ(fx.CallsOf(HostCallKind::ChangeLatency).size(), c.reported ? 1u : 0u) << c.host;
    EXPECT_EQ(fx.latency, c.reported ? c.samples : 100) << c.host;
    EXPECT_EQ(fx.requestedLatency, c.reported ? c.samples : 100) << c.host;  // the constructor's at first
  }
  // A product's own list.
  RecordingWrapper fx(1, "2-2", 0);
  fx.SetHost("Logic Pro", 0);
  const int logic[] = {HostIdFromName("logic")};
  fx.ReportLatencyForHost(64, logic);
  EXPECT_EQ(fx.latency, 64);
}

}  // namespace
