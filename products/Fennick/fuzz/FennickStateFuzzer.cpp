// Fennick's state reader on any bytes (the 47 parameter values as doubles), fully and
// selectively, from the same starting state: whatever role and channel a read leaves, the
// instance is registered exactly there, and the table counts it once.
#include <cstdlib>

#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Fennick/Fennick.h"

namespace {

struct RegistrationChecks : NoProductStateChecks<Fennick> {
  void After(Fennick& plugin, int, bool) {
    const fennick::LinkChannelTable& table = fennick::TheLinkChannelTable();
    const bool right = table.LiveInstances() == 1 && table.TotalRegistrations() == 1 &&
                       table.LinkChannelAt(plugin.Channel()).Count(plugin.Role()) == 1 &&
                       plugin.ParameterAt(fennick::kMode)->value == static_cast<int>(plugin.Role()) &&
                       plugin.ParameterAt(fennick::kLinkChannel)->value == plugin.Channel();
    if (!right) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Fennick, RegistrationChecks>(data, size);
}
