#pragma once
// Byte helpers for the state tests: chunks built by hand, and a look at what a writer produced.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "framework/core/IStateBuffer.h"

inline std::string BytesOf(const IStateBuffer& buffer) {
  return buffer.Size() ? std::string(static_cast<const char*>(buffer.Data()), static_cast<size_t>(buffer.Size())) : "";
}

// A buffer holding exactly the given bytes.
struct Bytes : IStateBuffer {
  Bytes() = default;
  explicit Bytes(const std::string& bytes) { AppendBytes(bytes.data(), static_cast<int>(bytes.size())); }
  std::string str() const { return BytesOf(*this); }
};

inline std::string Int32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
inline std::string Double(double value) { return std::string(reinterpret_cast<const char*>(&value), 8); }
// A length-prefixed text, as the XML forms are framed.
inline std::string Text(const std::string& text) { return Int32(static_cast<uint32_t>(text.size())) + text; }

inline std::string BigEndian(uint32_t v) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
  return out;
}

// A version 1 program file of kind "FxCk" or "FPCh" named "Loaded", followed by data.
inline std::string Fxp(const char* kind, int32_t id, int32_t count, const std::string& data) {
  std::string name(28, '\0');
  std::memcpy(name.data(), "Loaded", 6);
  return "CcnK" + BigEndian(0) + kind + BigEndian(1) + BigEndian(static_cast<uint32_t>(id)) + BigEndian(1) +
         BigEndian(static_cast<uint32_t>(count)) + name + data;
}

inline std::string BigEndianFloats(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    out += BigEndian(bits);
  }
  return out;
}
