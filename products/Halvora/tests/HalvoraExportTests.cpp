// The CSV table and the summary log of a known history against committed files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "platform/os/testing/WaitFor.h"
#include "products/Halvora/HalvoraEntry.h"
#include "products/Halvora/HalvoraExports.h"
#include "products/Halvora/tests/HalvoraRig.h"

using namespace halvora;

namespace {

// The file is read in binary so "\r\n" stays two bytes and comparisons are byte for byte. A path
// that cannot be opened gives an empty string, which then shows up as a mismatch in the caller.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a writer on an anonymous temporary file and returns the bytes it produced. The file
// vanishes at fclose, so nothing needs removing afterwards.
std::string Written(bool (*write)(std::FILE*, const ExportSettings&, const HistorySpan&), const ExportSettings& s,
                    const HistorySpan& span) {
  std::FILE* f = std::tmpfile();
  write(f, s, span);
  std::fflush(f);
  std::rewind(f);
  std::string text;
  // c is an int because fgetc returns EOF outside the range of a byte; in a char, a 0xFF byte
  // could pass for the end.
  for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(f);
  return text;
}

// Three entries across midnight, 23:59:59.5 to 00:00:01.0 on the next day.
struct KnownHistory {
  LoudnessHistory history;
  ExportSettings settings;
  KnownHistory(int gatingMode) {
    history.Setup(8);
    for (int i = 0; i < 3; ++i) {
      HistoryEntry e{};
      e.gatingMode = gatingMode;
      e.integrated = -23.0 + 0.1 * i;
      // Neighbouring values in an entry differ by 1 and the same value rises by 0.5 per entry, so
      // a swapped column or row changes the text. The three fixed values below must come after
      // this loop, which would overwrite them.
      for (int v = 0; v < HistoryEntry::kValueCount; ++v) e.values[v] = -30.0 + v + 0.5 * i;
      e.values[kLoudnessRange] = 7.5;
      e.values[kPlr] = 12.3;
      e.values[kPsr] = 9.8;
      int* n = e.integers;
      // Elapsed time moves in half seconds: i = 0, 1, 2 gives 0.0, 0.5 and 1.0 s.
      n[kHours] = 0, n[kMinutes] = 0, n[kSeconds] = i / 2, n[kTenths] = (i * 5) % 10;
      // For i = 0 this is 863995, or 23:59:59.5. For i = 1 it is 864000, exactly one day, so day
      // becomes 1 and the clock reads 00:00:00.0 on the 20th.
      const int t = 23 * 36000 + 59 * 600 + 595 + 5 * i;  // tenths of the day, may pass midnight
      const int day = t / 864000;
      const int tod = t % 864000;
      n[kClockHour] = tod / 36000, n[kClockMinute] = tod % 36000 / 600, n[kClockSecond] = tod % 600 / 10;
      n[kClockTenths] = tod % 10, n[kYear] = 2026, n[kMonth] = 12, n[kDay] = 19 + day;
      // The formula would give 00:00:00.5 for the last entry; it is set to 00:00:01.0 instead, so
      // the clock advances a full second there while the elapsed time advances half of one.
      if (i == 2) n[kClockHour] = 0, n[kClockMinute] = 0, n[kClockSecond] = 1, n[kClockTenths] = 0, n[kDay] = 20;
      e.extraValue = 42.4;
      e.dialoguePresence = i % 2;
      e.flags[kAlertSLMax] = 1;
      e.flags[kAlertTPMax] = static_cast<uint8_t>(i == 1);
      history.AddCopy(e);
    }
    history.At(1)->marker = 1;
    settings.gatingMode = gatingMode;
    settings.unitMode = 1;
    for (int& c : settings.columns) c = 1;
    std::snprintf(settings.versionText, sizeof settings.versionText, "V2.0.5 Build: Dec 19 2026");
    // The alert counts are set by hand and are independent of the entry flags: 25 here, against
    // three flagged entries.
    settings.alerts[kSLMax].mode = 1;
    settings.alerts[kSLMax].count = 25;
    settings.alerts[kSLMax].threshold = -15.0;
    settings.alerts[kTPMax].mode = 2;
    settings.alerts[kTPMax].count = 1;
    settings.alerts[kTPMax].threshold = -1.0;
    settings.alerts[kDialogMin].mode = 1;
    settings.alerts[kDialogMin].threshold = 15.0;
  }
  // The span points into this object, so the KnownHistory must outlive it. The count is taken at
  // the call, so entries added later are not in it.
  HistorySpan Span() const { return {&history, history.Count()}; }
};

struct ExportCase {
  const char* file;
  int gatingMode;
  bool log;
  int decimalComma;
};
// Test lists show a case by its file rather than by its bytes, which hold addresses.
void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.file; }

class HalvoraExport : public ::testing::TestWithParam<ExportCase> {};

TEST_P(HalvoraExport, MatchesTheCommittedFile) {
  const ExportCase& c = GetParam();
  KnownHistory known(c.gatingMode);
  known.settings.decimalComma = c.decimalComma;
  // The case picks the writer, and its gating mode is already in both the entries and the
  // settings, which must agree with the committed file.
  const std::string text = Written(c.log ? WriteSummaryLog : WriteMeasurementCsv, known.settings, known.Span());
  EXPECT_EQ(text, Slurp(std::string(QF_TEST_SOURCE_DIR "/tests/data/") + c.file));
}

INSTANTIATE_TEST_SUITE_P(Files, HalvoraExport,
                         ::testing::Values(ExportCase{"g10.csv", 2, false, 0}, ExportCase{"dial.csv", 3, false, 0},
                                           ExportCase{"comma.csv", 2, false, 1}, ExportCase{"g10.log", 2, true, 0},
                                           ExportCase{"dial.log", 3, true, 0}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "g10.csv" becomes "g10_csv".
                           std::string name = info.param.file;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// Values far out of any range (a damaged project's) are written as numbers in their own
// exponent form, every field bounded, whatever the row's length would be in "%.1f".
TEST(HalvoraExport, HugeValuesWriteBoundedFields) {
  KnownHistory known(3);
  for (int i = 0; i < known.history.Count(); ++i) {
    HistoryEntry& e = *known.history.At(i);
    e.integrated = 1e300;
    for (double& v : e.values) v = -1e300;
  }
  const std::string text = Written(WriteMeasurementCsv, known.settings, known.Span());
  // The leading newline ties the match to the start of a row. If nothing is found, npos + 1 wraps
  // to 0, which the next check catches.
  const size_t row = text.find("\n00:00:00.0,") + 1;
  ASSERT_NE(row, 0u);
  // The 31 characters cover the time, the integrated value, the first value and part of the
  // second.
  EXPECT_EQ(text.compare(row, 31, "00:00:00.0,1e+300,-1e+300,-1e+3"), 0) << text.substr(row, 80);
  // One header line and three rows.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

TEST(HalvoraExport, AnEmptyHistoryWritesNoData) {
  ExportSettings s;
  EXPECT_EQ(Written(WriteMeasurementCsv, s, {}), "No Data\r\n");
  EXPECT_EQ(Written(WriteSummaryLog, s, {}), "No Data\r\n");
}

TEST(HalvoraExport, AFileThatDoesNotOpenIsReported) {
  ExportSettings s;
  EXPECT_FALSE(ExportMeasurementCsv("/nonexistent-folder/x.csv", s, {}));
  EXPECT_FALSE(ExportSummaryLog("", s, {}));
}

TEST(HalvoraExport, TheInstanceExportsItsLiveHistory) {
  HalvoraRig rig;
  rig.Play({{1, {-23}}});
  // mkstemp fills in the X's, so the path must be a writable array. The descriptor is closed at
  // once because the export opens the file by name.
  char path[] = "/tmp/halvora-export-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string folder = rig.fx->LastExportFolder();
  ASSERT_TRUE(rig.fx->ExportMeasurementCsv(path));
  const std::string text = Slurp(path);
  int lines = 0;
  for (char ch : text) lines += ch == '\n';
  EXPECT_EQ(lines, 1 + rig.fx->LiveHistory().Count());
  // A file picked for a manual export is no folder for the automatic ones.
  ASSERT_TRUE(rig.fx->ExportSummaryLog(path));
  EXPECT_EQ(rig.fx->LastExportFolder(), folder);
  std::remove(path);
}

// Two transport starts with automatic export into folder: the second one hands the first
// measurement to the file thread.
void MeasureTwoTakes(HalvoraRig& rig, const char* folder) {
  rig.fx->SetAutoExportFolder(folder);
  rig.Set(kSync, 1);
  rig.Set(kAutoExportLogCsv, 1);
  rig.fx->hostHasTransport = true;
  rig.fx->hostTransport = ITransportInfo{120.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4, 4, true, false};
  rig.Play({{1, {-23}}});  // starts: a restart with nothing measured yet
  rig.fx->WaitForExports();
  // The stopped stretch has to be played, so that the next block with playing set counts as a new
  // start.
  rig.fx->hostTransport.playing = false;
  rig.Play({{0.1, {-23}}});
  rig.fx->hostTransport.playing = true;
  rig.Play({{0.1, {-23}}});
  rig.fx->WaitForExports();
}

TEST(HalvoraExport, ATransportRestartExportsTheFinishedMeasurement) {
  char folder[] = "/tmp/halvora-auto-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  HalvoraRig rig;
  MeasureTwoTakes(rig, folder);
  // Only the 0.1 s after the second start is left in the live history, the first take having been
  // handed over.
  EXPECT_LE(rig.fx->LiveHistory().Count(), 2);
  EXPECT_EQ(rig.fx->AutoExportFailures(), 0);
  std::string listing;
  bool sawRows = false;
  if (FILE* ls = popen((std::string("ls ") + folder).c_str(), "r")) {
    char name[256];
    while (std::fgets(name, sizeof name, ls)) {
      listing += name;
      // fgets keeps the newline, which is cut off here. Each file is removed once read, since
      // rmdir takes only an empty folder.
      std::string file = std::string(folder) + "/" + std::string(name, strlen(name) - 1);
      const std::string text = Slurp(file);
      if (file.find(".csv") != std::string::npos && text.size() > 1000) sawRows = true;
      std::remove(file.c_str());
    }
    pclose(ls);
  }
  rmdir(folder);
  EXPECT_NE(listing.find("Halvora-Log-"), std::string::npos) << listing;
  EXPECT_TRUE(sawRows) << listing;
}

TEST(HalvoraExport, AnExportStuckOnItsFileLeavesTheAudioRunning) {
  HalvoraRig rig;
  rig.Play({{0.2, {-23}}});
  HistoryEntry e = *rig.fx->LiveHistory().At(0);
  // The export must outgrow the pipe to get stuck: at 64 KiB, a common Linux capacity, 3000 rows
  // need about 22 bytes each.
  for (int i = 0; i < 3000; ++i) rig.fx->LiveHistory().Add(e);
  char folder[] = "/tmp/halvora-fifo-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string fifo = std::string(folder) + "/csv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing blocks until a reader opens it, so the export needs its own thread;
  // the open below releases it.
  auto exporting = std::async(std::launch::async, [&] { return rig.fx->ExportMeasurementCsv(fifo.c_str()); });
  const int reader = open(fifo.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  // Nobody reads: once the pipe is full the export waits inside its write.
  EXPECT_TRUE(platform::WaitFor([&] {
    int queued = 0;
    return ioctl(reader, FIONREAD, &queued) == 0 && queued >= 4096;
  }));
  auto block = std::async(std::launch::async, [&] { rig.Play({{0.1, {-23}}}); });
  // The result is taken while the pipe is still undrained, and the time limit turns a blocked
  // audio thread into a failed check instead of a hang.
  const bool ran = block.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  char buffer[4096];
  // Draining lets the export finish, and read returns 0 once it closes its end. This must come
  // before block.wait(), which could otherwise wait forever on a stalled block, and before
  // exporting.get().
  while (read(reader, buffer, sizeof buffer) > 0) {
  }
  close(reader);
  block.wait();
  EXPECT_TRUE(ran) << "the audio waited for the export";
  EXPECT_TRUE(exporting.get());
  std::remove(fifo.c_str());
  rmdir(folder);
}

TEST(HalvoraExport, AnAutomaticExportThatCannotBeWrittenIsCounted) {
  HalvoraRig rig;
  MeasureTwoTakes(rig, "/nonexistent-halvora-folder");
  // One failure from two starts: the first start has no measurement to export.
  EXPECT_EQ(rig.fx->AutoExportFailures(), 1);
}

}  // namespace
