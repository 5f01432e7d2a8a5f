#include "framework/core/TimeStamp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/core/HeapString.h"

bool FormatTimeStampText(std::time_t when, char* out) noexcept {
  std::tm local{}, utc{};
  if (!localtime_r(&when, &local) || !gmtime_r(&when, &utc)) return false;
  char date[20];
  if (std::strftime(date, sizeof date, "%Y%m%d %H:%M ", &local) == 0) return false;
  int offset = (local.tm_hour * 60 + local.tm_min) - (utc.tm_hour * 60 + utc.tm_min);
  if (local.tm_yday != utc.tm_yday) {
    const int days = local.tm_yday - utc.tm_yday;
    if (days < -1)
      offset += 1440;  // the year turned over between the two
    else if (days > 1)
      offset -= 1440;
    else
      offset += days * 1440;
  }
  const int magnitude = std::abs(offset);
  std::snprintf(out, kTimeStampSize, "%s%c%02d%02d", date, offset >= 0 ? '+' : '-', magnitude / 60 % 100,
                magnitude % 60);
  return true;
}

const char* MakeTimeStampText() noexcept {
  // One buffer per thread: instances made outside the factory lock may be made at once.
  thread_local char text[kTimeStampSize] = "";
  FormatTimeStampText(std::time(nullptr), text);
  return text;
}

void FormatTimestamp(const char* date, const char* time, HeapString* out) noexcept {
  if (!out) return;
  char day[8];  // "[" and the first six characters of the date: "[Dec 19"
  std::snprintf(day, sizeof day, "[%s", date ? date : "");
  const size_t length = std::strlen(day);
  if (length > 4) std::memmove(day + 4, day + 5, length - 4);  // the blank after the month
  char stamp[13];  // cut before the seconds
  std::snprintf(stamp, sizeof stamp, "%s %s", day, time ? time : "");
  out->Set(stamp);
  out->Append("]");
}

const char* AppendTimestamp(const char* date, const char* time, const char* message) noexcept {
  thread_local HeapString text;
  HeapString stamp;
  FormatTimestamp(date, time, &stamp);
  text.Set(message);
  text.Append(" ");
  text.Append(stamp.Get());
  return text.Get();
}
