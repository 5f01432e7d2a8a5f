/*
 * Forwards each DAE and DigiExt call to the table of host services kept in gHost. A call checks
 * its required pointers, clears its output where it has one, and then asks the host, or gives an
 * error or neutral value when the entry is null. InstallDaeHost has to come first, since until
 * then the table is empty.
 */
#include "platform/rtas/Dae.h"

namespace rtas {

namespace {
// A plain global without a lock, shared by all callers in the module.
DaeHost gHost;
constexpr ComponentResult kNoService = -1;
}  // namespace

// Null puts back an empty table, so later calls answer as if no host were there.
void InstallDaeHost(const DaeHost* host) noexcept { gHost = host ? *host : DaeHost{}; }
const DaeHost& InstalledDaeHost() noexcept { return gHost; }

ComponentResult FicGestalt(OSType selector, int32_t* value) noexcept {
  // Bad arguments are told apart from a missing service: kParamErr here, kNoService below.
  if (!value) return kParamErr;
  *value = 0;
  return gHost.gestalt ? gHost.gestalt(selector, value) : kNoService;
}

uint16_t FicGetVersion() noexcept { return gHost.getVersion ? gHost.getVersion() : 0; }

ComponentResult FicSDSDispatchToken(const uint8_t* token, int32_t size) noexcept {
  if (!token || size <= 0) return kParamErr;
  return gHost.dispatchToken ? gHost.dispatchToken(token, size) : kNoService;
}

ComponentResult FicRegisterDirectMIDIClient(int32_t version, void* context,
                                            const DirectMidiClientDescription* description,
                                            DirectMidiClient** client) noexcept {
  if (!client) return kParamErr;
  *client = nullptr;
  return gHost.registerDirectMidiClient ? gHost.registerDirectMidiClient(version, context, description, client)
                                        : kNoService;
}

ComponentResult FicUnRegisterDirectMIDIClient(DirectMidiClient* client) noexcept {
  return gHost.unregisterDirectMidiClient ? gHost.unregisterDirectMidiClient(client) : kNoService;
}

void* FicHostFunction(const char* library, const char* name) noexcept {
  return gHost.hostFunction && library && name ? gHost.hostFunction(library, name) : nullptr;
}

void* DigiExtPortWindow(void* port) noexcept { return gHost.portWindow && port ? gHost.portWindow(port) : nullptr; }

void* HostWindowSystem() noexcept { return gHost.windowSystem ? gHost.windowSystem() : nullptr; }

}  // namespace rtas
