#include "platform/rtas/entry/PlugInEntry.h"

// Compiled into each module itself rather than taken from a library, so the entry is always linked.
extern "C" rtas::ComponentResult NewPlugIn(const rtas::DaeHost* host, rtas::CProcessGroupInterface** group) {
  if (!group) return rtas::kParamErr;
  rtas::InstallDaeHost(host);
  *group = rtas::CreateProcessGroup();
  return *group ? rtas::kNoErr : -1;
}
