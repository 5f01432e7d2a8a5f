// The component and controller state streams a host hands the VST3 wrapper: any bytes, in pieces
// of any size, are read or refused, and a refused state leaves the plug-in as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/core/ProductFactory.h"
#include "framework/formats/vst3/IFxVST3.h"
#include "platform/vst3/MemoryStream.h"

namespace {

std::vector<uint8_t> Saved(IFxVST3* plugin) {
  auto* stream = new vst3::MemoryStream();
  if (plugin->getState(stream) != vst3::kResultOk) std::abort();
  std::vector<uint8_t> bytes = stream->Bytes();
  stream->release();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* plugin = dynamic_cast<IFxVST3*>(CreatePlugin(nullptr));
  if (!plugin) return 0;
  plugin->initialize(nullptr);
  const std::vector<uint8_t> bytes(data, data + size);
  for (int target = 0; target < 2; ++target) {
    const std::vector<uint8_t> before = Saved(plugin);
    auto* stream = new vst3::MemoryStream(bytes);
    stream->chunkLimit = size > 0 ? 1 + data[0] % 7 : 0;
    const vst3::Result result =
        target == 0 ? plugin->setState(stream) : plugin->setControllerState(stream);
    stream->release();
    if (result != vst3::kResultOk && Saved(plugin) != before) std::abort();
  }
  plugin->terminate();
  plugin->release();
  return 0;
}
