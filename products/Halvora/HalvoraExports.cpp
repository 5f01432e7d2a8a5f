/*
 * Turns a span of loudness history into a CSV table or a plain-text summary log, and builds
 * time-stamped names for such files. The export functions pass a path and one of the two writers
 * to a common helper that opens, buffers and closes the file; the writers themselves need only an
 * open stream. The table walks each entry of the span through one reusable line buffer, while the
 * summary reads just the first and last entries plus the alert trackers in the settings. Gating
 * mode 3 adds the dialogue figures to both outputs, and a non-zero reference offset makes loudness
 * figures relative.
 */
#include "products/Halvora/HalvoraExports.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <cstring>
#include <ctime>

#include "products/Halvora/HalvoraEntry.h"

namespace halvora {

namespace {

const char* const kUnits[] = {"dB", "LU", "LK"};

// The pointers refer to string literals, so a copy of this struct owns nothing and stays valid.
struct Units {
  const char* loudness;  // with "FS" appended when absolute
  const char* loudnessSuffix;
  const char* range;
};

// Unit mode 1 with offset 0 gives "LU" plus "FS", printed as LUFS; with an offset of -23 the
// suffix is empty and plain LU remains. A mode outside 0 to 2 falls back to "dB". Ranges never
// take the suffix.
Units UnitsOf(const ExportSettings& s) {
  const char* unit = kUnits[s.unitMode >= 0 && s.unitMode <= 2 ? s.unitMode : 0];
  return {unit, s.referenceOffset == 0.0 ? "FS" : "", unit};
}

// One CSV row, formed in memory and written at once; printf's "%.1lf" and "%d" by hand for the
// values a history holds (tenths), so a day of rows writes in well under a second.
class Row {
 public:
  Row(const char* separator) : mSep(*separator) {}
  // A value of -23.1 scales to -231 and is written as a sign, 23, a full stop and 1. A value of
  // -23.04 scales to -230.4, which is too far from a whole number, so printf rounds it.
  void Number(double x) {
    const double tenths = std::nearbyint(x * 10.0);
    // The negated comparison is deliberate in effect: NaN fails every comparison and so lands here
    // too. Below the limit the scaled value stays under 1e15, which the cast to int64_t can hold.
    if (!(std::fabs(x) < 1e14)) {
      Print("%.6g", x);  // inf, nan and what "%.1lf" would spell in hundreds of digits
    } else if (std::fabs(x * 10.0 - tenths) > 1e-6) {
      Print("%.1lf", x);  // anything not on a tenth
    } else {
      int64_t t = static_cast<int64_t>(tenths);
      // The sign goes out first because Integer takes only non-negative values. Testing signbit
      // keeps a negative zero as "-0.0", the way printf spells it.
      if (t < 0 || (t == 0 && std::signbit(x))) *mEnd++ = '-', t = -t;
      Integer(t / 10);
      *mEnd++ = '.';
      *mEnd++ = static_cast<char>('0' + t % 10);
    }
    *mEnd++ = mSep;
  }
  void Flag(int x) {
    if (x < 0) *mEnd++ = '-', x = -x;
    Integer(x);
    *mEnd++ = mSep;
  }
  // Values from 0 to 99 take the fast way; an hour count such as 100 goes through printf and comes
  // out with all three digits.
  void Two(int x) {
    if (x >= 0 && x < 100) *mEnd++ = static_cast<char>('0' + x / 10), *mEnd++ = static_cast<char>('0' + x % 10);
    else Print("%02d", x);
  }
  void Time(const int* n) {
    Two(n[kHours]), *mEnd++ = ':', Two(n[kMinutes]), *mEnd++ = ':', Two(n[kSeconds]), *mEnd++ = '.';
    Print("%1d", n[kTenths]);
    *mEnd++ = mSep;
  }
  // The line, with every full stop a comma when asked for (the separator is then ";").
  void WriteTo(std::FILE* f, bool comma) {
    *mEnd++ = '\n';
    // The replacement runs over the whole finished line, so the time changes as well: 01:02:03.4
    // becomes 01:02:03,4.
    if (comma)
      for (char* c = mText; c < mEnd; ++c)
        if (*c == '.') *c = ',';
    std::fwrite(mText, 1, static_cast<size_t>(mEnd - mText), f);
    // Rewinding here lets the next entry reuse the same buffer; without it each line would repeat
    // the ones before.
    mEnd = mText;
  }

 private:
  // One field of at most kField characters: the row's room holds every field a row has.
  static constexpr int kField = 32;
  template <class... Args>
  void Print(const char* format, Args... args) {
    // snprintf returns the length it wanted, not what it stored, so the advance is capped at the
    // 31 characters that fit before the terminator. The next append overwrites that terminator.
    const int n = std::snprintf(mEnd, kField, format, args...);
    if (n > 0) mEnd += std::min(n, kField - 1);
  }
  // Digits come out lowest first and are then copied in reverse. The do loop runs at least once,
  // so 0 yields one digit; a negative argument would not give valid digits.
  void Integer(int64_t v) {
    char digits[24];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + v % 10), v /= 10;
    while (v > 0);
    while (n > 0) *mEnd++ = digits[--n];
  }
  // With all columns on and dialogue gating, a row has 32 cells besides the time. At 32 characters
  // each that is 1024, plus about 130 for the time. Appending does not check the end, so added
  // columns must keep this sum below the array size.
  char mText[2048];
  char* mEnd = mText;
  char mSep;
};

// Tenths of a second between two times of day, a day added when the end lies on a later date.
int64_t Tenths(const int* n, int hour) { return ((int64_t{n[hour]} * 60 + n[hour + 1]) * 60 + n[hour + 2]) * 10 + n[hour + 3]; }

// timegm reads the fields as UTC, so no daylight-saving shift can move a date. Only differences
// matter: 1 March 2024 minus 28 February 2024 gives 2.
int64_t DayNumber(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day, t.tm_hour = 12;
  return static_cast<int64_t>(timegm(&t) / 86400);
}

// Takes tenths of a second: 37234 splits into 1 hour, 2 minutes, 3 seconds and 4 tenths, printed
// as 01:02:03.4. A negative span prints as zero, and hours run on past 24.
void PrintSpan(std::FILE* f, const char* label, int64_t t) {
  if (t < 0) t = 0;
  std::fprintf(f, "%s%02d:%02d:%02d.%1d\r\n", label, int(t / 36000), int(t % 36000 / 600), int(t % 600 / 10),
               int(t % 10));
}

}  // namespace

// The header and the row loop test the same column switches separately, so a change to one must be
// made in the other in the same order, or cells end up under the wrong titles. An empty span still
// counts as success once its "No Data" line is written.
bool WriteMeasurementCsv(std::FILE* f, const ExportSettings& s, const HistorySpan& span) {
  if (span.count <= 0 || !span.history) return std::fputs("No Data\r\n", f) >= 0;
  // With the decimal comma the separator must be ";" or the cells could not be told apart.
  const bool comma = s.decimalComma == 1;
  const char* sep = s.semicolon == 1 || comma ? ";" : ",";
  const Units u = UnitsOf(s);
  // The mode comes from the settings, not from the entries, so the number of columns is the same
  // for the whole table.
  const bool dial = s.gatingMode == 3;
  const int* on = s.columns;

  auto value = [&](const char* name, const char* unit, const char* suffix) {
    std::fprintf(f, "%s (%s%s)%s", name, unit, suffix, sep);
  };
  auto flag = [&](const char* name) { std::fprintf(f, "%s%s", name, sep); };
  std::fprintf(f, "Time%s", sep);
  if (on[0]) {
    if (dial) value("IL Dial", u.loudness, u.loudnessSuffix);
    value("IL", u.loudness, u.loudnessSuffix);
  }
  if (on[1]) value("SL", u.loudness, u.loudnessSuffix);
  if (on[2]) value("ML", u.loudness, u.loudnessSuffix);
  if (on[3]) {
    if (dial) value("LRA Dial", u.range, "");
    value("LRA", u.range, "");
  }
  if (on[4]) value("PLR", u.range, ""), value("PSR", u.range, "");
  if (on[5]) value("TP", "dB", "TP");
  if (on[6]) value("Peak", "dB", "FS");
  if (on[7]) value("SL Max", u.loudness, u.loudnessSuffix);
  if (on[8]) value("ML Max", u.loudness, u.loudnessSuffix);
  if (on[9]) value("LRA Low", u.loudness, u.loudnessSuffix);
  if (on[10]) value("LRA High", u.loudness, u.loudnessSuffix);
  if (on[11]) value("TP Max", "dB", "TP");
  if (on[12]) value("Peak Max", "dB", "FS");
  if (on[13]) {
    if (dial) flag("IL Dial Min"), flag("IL Dial Max");
    flag("IL Min"), flag("IL Max"), flag("SL Min"), flag("SL Max"), flag("ML Min"), flag("ML Max");
  }
  if (on[14]) {
    if (dial) flag("LRA Dial Min");
    flag("LRA Min"), flag("PLR Min"), flag("PSR Min");
  }
  if (on[15]) flag("TP Over");
  if (on[16]) flag("Peak Over");
  if (on[17]) flag("Marked");
  if (on[18]) flag("Dialog");
  std::fputc('\n', f);

  // Subtracted from loudness cells only; ranges, ratios and peaks go out as stored. An integrated
  // value of -20.0 with an offset of -23 reads 3.0.
  const double off = s.referenceOffset;
  Row row(sep);
  for (int i = 0; i < span.count; ++i) {
    const HistoryEntry& e = *span.history->At(i);
    const double* v = e.values;
    const uint8_t* a = e.flags;
    auto num = [&](double x) { row.Number(x); };
    auto bit = [&](int x) { row.Flag(x); };
    row.Time(e.integers);
    if (on[0]) {
      // The integrated field belongs under "IL Dial" in dialogue gating and under "IL" otherwise;
      // the program value fills the second cell only in the former case. The range columns below
      // follow the same pattern.
      num(e.integrated - off);
      if (dial) num(v[kIntegratedProgram] - off);
    }
    if (on[1]) num(v[kShortTerm] - off);
    if (on[2]) num(v[kMomentary] - off);
    if (on[3]) {
      num(v[kLoudnessRange]);
      if (dial) num(v[kLoudnessRangeProgram]);
    }
    if (on[4]) num(v[kPlr]), num(v[kPsr]);
    if (on[5]) num(v[kTruePeak]);
    if (on[6]) num(v[kSamplePeak]);
    if (on[7]) num(v[kShortTermMax] - off);
    if (on[8]) num(v[kMomentaryMax] - off);
    if (on[9]) num(v[kLoudnessRangeLow] - off);
    if (on[10]) num(v[kLoudnessRangeHigh] - off);
    if (on[11]) num(v[kTruePeakMax]);
    if (on[12]) num(v[kSamplePeakMax]);
    if (on[13]) {
      bit(a[kAlertILMin]), bit(a[kAlertILMax]);
      if (dial) bit(a[kAlertILMinProgram]), bit(a[kAlertILMaxProgram]);
      bit(a[kAlertSLMin]), bit(a[kAlertSLMax]), bit(a[kAlertMLMin]), bit(a[kAlertMLMax]);
    }
    if (on[14]) {
      bit(a[kAlertLRAMin]);
      if (dial) bit(a[kAlertLRAMinProgram]);
      bit(a[kAlertPLRMin]), bit(a[kAlertPSRMin]);
    }
    if (on[15]) bit(a[kAlertTPMax]);
    if (on[16]) bit(a[kAlertPeakMax]);
    if (on[17]) bit(e.marker != 0);
    // Written as the stored number, unlike the marker, which is reduced to 0 or 1.
    if (on[18]) bit(e.dialoguePresence);
    row.WriteTo(f, comma);
  }
  // This sees only errors met so far; rows still in the stream's buffer can fail later, which is
  // why ToFile also checks the close.
  return !std::ferror(f);
}

// Readings come from the last entry alone; the first supplies only the starting date and times.
// With a single entry both are the same one, and duration and length print as zero.
bool WriteSummaryLog(std::FILE* f, const ExportSettings& s, const HistorySpan& span) {
  if (span.count <= 0 || !span.history) return std::fputs("No Data\r\n", f) >= 0;
  const HistoryEntry& start = *span.history->At(0);
  const HistoryEntry& end = *span.history->At(span.count - 1);
  const Units u = UnitsOf(s);
  const bool dial = s.gatingMode == 3;
  const double off = s.referenceOffset;
  static const char* const kGating[] = {"Off", "Program G8", "Program G10", "Dialog"};

  std::fprintf(f, "--- Halvora LogFile ----------------\r\n\r\nQuenfield Halvora\r\nVersion %s\r\n\r\n", s.versionText);
  std::fprintf(f, "--- Settings ------------------------\r\n\r\n");
  std::fprintf(f, "Gating mode                      : %s\r\n",
               kGating[s.gatingMode >= 0 && s.gatingMode <= 3 ? s.gatingMode : 0]);
  std::fprintf(f, "Peak mode                        : %s\r\n", s.peakMode != 0 ? "TruePeak" : "Peak");
  std::fprintf(f, "Target Integrated Loudness (IL)  : %.1lf %s\r\n", s.ilTargetLevel, "dBFS");
  std::fprintf(f, "Target Peak Max                  : %.1lf %s%s\r\n\r\n", s.maxPeakTargetLevel, "dB", "TP");

  std::fprintf(f, "--- Statistics ------------------------\r\n\r\n");
  for (const auto& [label, e] : {std::pair{"Start time:     ", &start}, std::pair{"End time:       ", &end}}) {
    const int* n = e->integers;
    std::fprintf(f, "%s%04d-%02d-%02d      %02d:%02d:%02d.%1d\r\n", label, n[kYear], n[kMonth], n[kDay],
                 n[kClockHour], n[kClockMinute], n[kClockSecond], n[kClockTenths]);
  }
  // Across midnight the days between the dates count too.
  const int64_t days = DayNumber(end.integers[kYear], end.integers[kMonth], end.integers[kDay]) -
                       DayNumber(start.integers[kYear], start.integers[kMonth], start.integers[kDay]);
  // A day is 864000 tenths. From 23:59:50.0 to 00:00:10.0 on the next date this is 864000 + 100 -
  // 863900 = 200, printed as 20 seconds.
  PrintSpan(f, "Duration:                       ",
            days * 864000 + Tenths(end.integers, kClockHour) - Tenths(start.integers, kClockHour));
  // The measured clock wraps after 24 hours; a later end before the start has wrapped once.
  int64_t length = Tenths(end.integers, kHours) - Tenths(start.integers, kHours);
  if (length < 0) length += 864000;
  PrintSpan(f, "Length:                         ", length);
  std::fprintf(f, "\r\n");

  const double* v = end.values;
  auto loud = [&](const char* label, double x) {
    std::fprintf(f, "%s: %.1lf %s%s\r\n", label, x - off, u.loudness, u.loudnessSuffix);
  };
  auto range = [&](const char* label, double x) { std::fprintf(f, "%s: %.1lf %s%s\r\n", label, x, u.range, ""); };
  if (dial) {
    loud("Integrated Loudness (IL Dial)    ", end.integrated);
    loud("Integrated Loudness (IL)         ", v[kIntegratedProgram]);
  } else {
    loud("Integrated Loudness (IL)         ", end.integrated);
  }
  loud("Max Short Term Loudness (Max SL) ", v[kShortTermMax]);
  loud("Max Momentary Loudness (Max ML)  ", v[kMomentaryMax]);
  if (dial) {
    range("Loudness Range (LRA Dial)        ", v[kLoudnessRange]);
    range("Loudness Range (LRA)             ", v[kLoudnessRangeProgram]);
  } else {
    range("Loudness Range (LRA)             ", v[kLoudnessRange]);
  }
  range("PLR                              ", v[kPlr]);
  range("PSR Min                          ", v[kPsrMin]);
  std::fprintf(f, "True-Peak Max                    : %.1lf %s%s\r\n", v[kTruePeakMax], "dB", "TP");
  std::fprintf(f, "Peak Max                         : %.1lf %s%s\r\n", v[kSamplePeakMax], "dB", "FS");
  if (dial) std::fprintf(f, "Dialog Percentage                : %.0lf %%\r\n", end.extraValue);
  std::fprintf(f, "\r\n--- Alerts ----------------------\r\n\r\n");

  // The table's order is the order of the printed lines. Each family is an index into the
  // settings' tracker array, and kind picks the unit and whether the offset applies.
  static constexpr struct {
    const char* label;
    int family;
    int when;  // 0 always, 1 dialogue gating only (the dialogue share exists only there)
    int kind;  // 0 loudness (offset), 1 range, 2 true peak, 3 sample peak, 4 percentage
  } kLines[] = {
      {"IL Dial Min                        ", kILDialMin, 1, 0}, {"IL Dial Max                        ", kILDialMax, 1, 0},
      {"IL Min                             ", kILMin, 0, 0},     {"IL Max                             ", kILMax, 0, 0},
      {"SL Min                             ", kSLMin, 0, 0},     {"SL Max                             ", kSLMax, 0, 0},
      {"ML Min                             ", kMLMin, 0, 0},     {"ML Max                             ", kMLMax, 0, 0},
      {"LRA Dial Min                       ", kLRADialMin, 1, 1},
      {"LRA Min                            ", kLRAMin, 0, 1},    {"PLR Min                            ", kPLRMin, 0, 1},
      {"PSR Min                            ", kPSRMin, 0, 1},    {"True-Peak Max                      ", kTPMax, 0, 2},
      {"Peak Max                           ", kPeakMax, 0, 3},   {"Dialog Percentage                  ", kDialogMin, 1, 4},
  };
  for (const auto& line : kLines) {
    const AlertTracker& a = s.alerts[line.family];
    // Trackers with mode 0 get no line, even those marked as always shown.
    if (a.mode == 0 || (line.when == 1 && !dial)) continue;
    switch (line.kind) {
      // A threshold of -18 with an offset of -23 prints as 5.0, on the same scale as the loudness
      // statistics above.
      case 0: std::fprintf(f, "%s: %d (%.1lf %s%s)\r\n", line.label, a.count, a.threshold - off, u.loudness, u.loudnessSuffix); break;
      case 1: std::fprintf(f, "%s: %d (%.1lf %s%s)\r\n", line.label, a.count, a.threshold, u.range, ""); break;
      case 2: std::fprintf(f, "%s: %d (%.1lf %s%s)\r\n", line.label, a.count, a.threshold, "dB", "TP"); break;
      case 3: std::fprintf(f, "%s: %d (%.1lf %s%s)\r\n", line.label, a.count, a.threshold, "dB", "FS"); break;
      default: std::fprintf(f, "%s: %d (%.0lf %%)\r\n", line.label, a.count, a.threshold); break;
    }
  }
  return !std::ferror(f);
}

namespace {

// Opening with "wb" empties an existing file and keeps the line endings as written. On failure,
// whatever reached the disk is left there.
bool ToFile(const char* path, const ExportSettings& s, const HistorySpan& span,
            bool (*write)(std::FILE*, const ExportSettings&, const HistorySpan&)) {
  if (!path || !*path) return false;
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  // The stream uses this buffer until fclose, so it must outlive every write. Being static keeps
  // 64 KiB off the stack, and one copy per thread lets exports on different threads run without
  // sharing it.
  static thread_local char buffer[1 << 16];
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  const bool written = write(f, s, span);
  // fclose stands first so that the file is closed even when the writer failed; it also flushes
  // the last buffered bytes, so its result counts.
  return std::fclose(f) == 0 && written;
}

}  // namespace

bool ExportMeasurementCsv(const char* path, const ExportSettings& s, const HistorySpan& span) {
  return ToFile(path, s, span, WriteMeasurementCsv);
}

bool ExportSummaryLog(const char* path, const ExportSettings& s, const HistorySpan& span) {
  return ToFile(path, s, span, WriteSummaryLog);
}

// Folder "/a", prefix "log" and extension ".txt" give "/a/log-20240301-142530.txt" in local time;
// the extension brings its own dot. Two calls within one second give the same name. Without a
// folder, out is left untouched.
bool MakeExportPath(char* out, int size, const char* folder, const char* prefix, const char* extension) {
  if (!folder || !*folder) return false;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const size_t n = std::strlen(folder);
  const char* separator = folder[n - 1] == '/' ? "" : "/";
  const int written = std::snprintf(out, size, "%s%s%s-%s%s", folder, separator, prefix, stamp, extension);
  // snprintf returns the full length without the terminator, so a result equal to size already
  // means a cut-off path.
  return written > 0 && written < size;
}

}  // namespace halvora
