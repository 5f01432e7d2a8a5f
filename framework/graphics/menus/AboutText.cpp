/*
 * Composes the about text line by line in a fixed buffer on the stack, then hands it to the
 * caller's string in one Set. The values are read from the plug-in at the time of the call, and
 * the form switches the optional lines. A null out does nothing, and a null plug-in gives an empty
 * text.
 */
#include "framework/graphics/menus/AboutText.h"

#include <cstdarg>
#include <cstdio>

#include "framework/core/IFxBase.h"

namespace {

// Lines appended to a fixed buffer; what does not fit is cut.
class Lines {
 public:
  // The attribute counts the implicit this as argument 1, so the format is argument 2 and the
  // values start at 3.
  void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    // The room includes the terminator, so 1 byte left means the buffer is full.
    const int room = static_cast<int>(sizeof mText) - mUsed;
    if (room <= 1) return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(mText + mUsed, room, format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, not what it wrote. With 10 bytes of room and 15
    // characters wanted it stores 9, so mUsed moves by 9 and stays on the terminator.
    if (n > 0) mUsed += n < room ? n : room - 1;
  }
  const char* Text() const { return mText; }

 private:
  char mText[2048] = {};
  int mUsed = 0;
};

}  // namespace

void MakeAboutText(IFxBase* plug, const char* buildDate, const IAboutTextForm& form, HeapString* out) {
  if (!out) return;
  if (!plug) {
    out->Set("");
    return;
  }
  Lines lines;
  lines.Add("Manufacturer: %s\n", plug->makerName);
  lines.Add("Plugin name: %s\n", plug->effectName);
  // The packed form holds one byte per part: 0x010203 prints as 1.2.3.
  if (plug->versionText.GetLength() > 0)
    lines.Add("Version: %s\n", plug->versionText.Get());
  else
    lines.Add("Version: %d.%d.%d\n", plug->version >> 16 & 0xff, plug->version >> 8 & 0xff, plug->version & 0xff);
  lines.Add("Build date: %s\n", buildDate ? buildDate : "");
  lines.Add("Format: %s %s\n", plug->FormatName(), IFxBase::ArchitectureName());
  if (form.hostLine) lines.Add("Host: %s\n", plug->HostNameText().Get());
  int connectedInputs = 0, connectedOutputs = 0;
  for (int i = 0; i < plug->NumInputs(); ++i) connectedInputs += plug->InputConnected(i) ? 1 : 0;
  for (int i = 0; i < plug->NumOutputs(); ++i) connectedOutputs += plug->OutputConnected(i) ? 1 : 0;
  lines.Add("Channels: %d-%d (%d-%d)\n", connectedInputs, connectedOutputs, plug->NumInputs(), plug->NumOutputs());
  if (form.delayInMilliseconds) {
    const int samples = plug->latency.load(std::memory_order_relaxed);
    // 64 samples at 48000 Hz give 1.3 ms; a rate not above zero gives 0.0 instead of a division by
    // it.
    const double ms = plug->sampleRate > 0.0 ? samples * 1000.0 / plug->sampleRate : 0.0;
    lines.Add("Plugin delay: %dsmp (%.1lfms)\n", samples, ms);
  } else {
    lines.Add("Plugin delay: %d%ssmp\n", plug->latency.load(std::memory_order_relaxed), " ");
  }
  if (form.sampleRateLine) lines.Add("Sample Rate: %.2lf Hz\n", plug->sampleRate);
  out->Set(lines.Text());
}
