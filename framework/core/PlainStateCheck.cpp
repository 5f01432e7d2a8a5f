/*
 * Checks the chunk's length first, then each double against its parameter, stopping at the first
 * misfit. Nothing is stored.
 */
#include "framework/core/PlainStateCheck.h"

#include <cmath>
#include <cstdint>

#include "framework/core/IFxBase.h"
#include "framework/core/IStateBuffer.h"

bool PlainStateFits(const IFxBase& plugin, const IStateBuffer* chunk, int pos) noexcept {
  const int count = plugin.NumParameters();
  if (!chunk || pos < 0 || int64_t{pos} + 8 * int64_t{count} > chunk->Size()) return false;
  for (int index = 0; index < count; ++index) {
    double value = 0;
    chunk->ReadDouble(pos + 8 * index, &value);
    const IParamValue& parameter = *plugin.ParameterAt(index);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(value >= parameter.minimum && value <= parameter.maximum)) return false;
    if (parameter.type != kParamDouble && value != std::floor(value)) return false;
  }
  return true;
}
