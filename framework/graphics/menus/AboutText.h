#pragma once
// The text of a help menu's about box: the maker, the product, its version and build date, the
// format and architecture, the host, the channels (connected inputs and outputs, then all of
// them), the latency and the sample rate, one line each.
#include "framework/core/HeapString.h"

class IFxBase;

struct IAboutTextForm {
  bool hostLine = true;
  // "Plugin delay: 64smp (1.3ms)" in place of "Plugin delay: 64 smp".
  bool delayInMilliseconds = false;
  bool sampleRateLine = true;
};

// The plug-in's own version text, or its packed version as major.minor.patch when it has none.
void MakeAboutText(IFxBase* plug, const char* buildDate, const IAboutTextForm& form, HeapString* out);
