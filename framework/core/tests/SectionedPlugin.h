#pragma once
// The test product with the sectioned state chunk: its product section holds a text that must
// start with 'p', so that tests can make that section fail.
#include <string>

#include "framework/core/SectionedStateChunk.h"
#include "framework/core/tests/StateTestPlugin.h"

class SectionedPlugin : public StateTestPlugin {
public:
  static constexpr int32_t kVersion = 4;

  explicit SectionedPlugin(bool xml = false, int numPresets = 1) : StateTestPlugin(xml, numPresets) {
    sectionedPresetVersion = kVersion;
  }

  bool WriteState(IStateBuffer* chunk) override {
    return SectionedStateChunk::Write(*this, chunk, kVersion, [this](IStateBuffer& body) {
      return body.AppendBytes(data.data(), static_cast<int>(data.size())) > 0;
    });
  }
  int ReadState(const IStateBuffer* chunk, int pos) override { return ReadStateSelective(chunk, pos, false); }
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override {
    return SectionedStateChunk::Read(*this, chunk, pos, selective, kVersion,
                                     [this](const IStateBuffer& body, int at, int size) {
                                       const char* bytes = static_cast<const char*>(body.Data()) + at;
                                       if (bytes[0] != 'p') return false;
                                       data.assign(bytes, static_cast<size_t>(size));
                                       return true;
                                     });
  }

  std::string data = "product";
};
