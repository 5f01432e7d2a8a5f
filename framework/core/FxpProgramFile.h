#pragma once
// The header of a VST2 program file (".fxp"): big-endian "CcnK", byte size, kind ("FxCk" a list of
// normalised floats, "FPCh" an opaque chunk), format version 1, plug-in id and version, parameter
// count and a 28-byte program name, then the data from byte 56.
#include <cstdint>

#include "framework/core/IStateBuffer.h"

class FxpProgramFile {
public:
  enum class Kind { ParameterList, Chunk };

  // Reads and checks the header of file; false when it is cut short or is not a version 1
  // parameter list or chunk. A parameter list must hold all of its values.
  bool Parse(const IStateBuffer& file) noexcept;

  Kind kind = Kind::ParameterList;
  int32_t pluginId = 0;
  int32_t parameterCount = 0;
  char name[29] = {};  // at most 28 characters: the field need not be terminated
  // Parameter list: normalised value i of the program.
  float ValueAt(const IStateBuffer& file, int i) const noexcept;
  // Chunk: where the plug-in's own state starts, past the VST2 wrapper's header when it has one.
  int chunkStart = 0;
};
