// Any bytes as "settings.ini": the reader must give a record the shell can run with.
#include <cstdlib>
#include <string_view>

#include "app/standalone/PrivateProfile.h"
#include "app/standalone/StandaloneSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  PrivateProfile file;
  file.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  StandaloneSettings settings;
  ReadSettingsFrom(file, settings);
  // The sum is computed as int, so a first channel of 65535 with a second wrapped to 0 would be
  // caught too.
  if (settings.in1 == 0 || settings.out1 == 0 || settings.in2 != settings.in1 + 1) std::abort();
  if (settings.indev.size() > StandaloneSettings::kMaxText) std::abort();
  unsigned sigvs = SettingNumber(settings.sigvs);
  if (sigvs == 0 || sigvs > kMaxBufferFrames) std::abort();
  // Written in lower case and read back in upper case: section and key names must match regardless
  // of case.
  file.SetString("audio", "sr", "48000");
  if (file.GetString("AUDIO", "SR", "", 99) != "48000") std::abort();
  return 0;
}
