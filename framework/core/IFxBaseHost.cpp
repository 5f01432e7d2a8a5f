// Host and format identity of the plug-in object.

#include <algorithm>

#include "framework/core/HostIdentification.h"
#include "framework/core/IFxBase.h"
#include "framework/core/PackedVersion.h"

// An id of 0 means the name was not recognised, which the trace shows as host_unknown. A null name
// is traced as an empty string.
void IFxBase::SetHost(const char* hostName, int hostVersionPacked) {
  hostId = HostIdFromName(hostName);
  hostVersion = hostVersionPacked;
  char versionString[40];
  FormatVersionText(hostVersionPacked, versionString, sizeof versionString);
  Trace("IFxBase::SetHost", 276, "host_%sknown:%s:%s", hostId == 0 ? "un" : "", hostName ? hostName : "",
        versionString);
}

// Does nothing unless the current host is in the list and the value differs from the present
// latency.
void IFxBase::ReportLatencyForHost(int samples, std::span<const int> hosts) {
  if (std::find(hosts.begin(), hosts.end(), HostId()) == hosts.end() || samples == latency) return;
  requestedLatency = samples;
  ChangeLatency(samples);
}

HeapString IFxBase::HostNameText() {
  char name[kHostNameSize];
  HostNameFromId(HostId(), name);
  return HeapString(name);
}

// An id outside the table gives an empty string, never null. The text is static, so callers must
// not free it.
const char* IFxBase::FormatName() {
  static const char* const kNames[] = {"VST2", "VST3", "AU", "RTAS", "AAX", "App"};
  const int id = FormatId();
  return id >= 0 && id < 6 ? kNames[id] : "";
}

const char* IFxBase::ArchitectureName() noexcept { return sizeof(void*) == 8 ? "x64" : "x32"; }
