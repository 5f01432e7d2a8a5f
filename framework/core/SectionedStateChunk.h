#pragma once
// The sectioned state chunk of the products that keep data beside their parameters:
//   int32 0xF0E1D2C3, int32 the product's state-format version,
//   int32 0xF0E1D2C4, int32 P, P bytes: the parameter block (binary or XML form),
//   int32 0xF0E1D2C5, int32 Q, Q bytes: the product's own section,
//   int32 0xF0E1D2C6, int32 R, R bytes: the closing section, empty unless the product keeps
//   something of the instance there that presets never carry (a label, a user's reference).
// Program slots hold the same form with an empty product section and no closing section. A
// chunk without the first marker is a bare parameter block, as builds before this form wrote.
#include <cstdint>
#include <functional>

class IFxBase;
class IStateBuffer;

class SectionedStateChunk {
public:
  static constexpr uint32_t kMarker = 0xF0E1D2C3;
  static constexpr uint32_t kParameterSection = 0xF0E1D2C4;
  static constexpr uint32_t kProductSection = 0xF0E1D2C5;
  static constexpr uint32_t kClosingSection = 0xF0E1D2C6;

  // Appends the product section's body; false on failure.
  using SectionWriter = std::function<bool(IStateBuffer& chunk)>;
  // Reads the product section's body of size bytes at pos (never called for an empty body). On
  // failure it returns false and keeps the product's data as it was.
  using SectionReader = std::function<bool(const IStateBuffer& chunk, int pos, int size)>;

  // The whole chunk with the current parameters, under the instance lock. With a snapshot (the
  // form every product's WriteState should use), only the parameter values and the snapshot are
  // taken under it and the bytes, the product section among them, are written after it is
  // released, so that a save never holds up the audio thread: the snapshot copies, or keeps from
  // changing, what the writer then reads (IFxBase.h says what belongs in it).
  // A closing writer appends the closing section's body, after the product's and also without
  // the lock.
  static bool Write(IFxBase& fx, IStateBuffer* chunk, int32_t version, const SectionWriter& product,
                    const std::function<void()>& snapshot = {}, const SectionWriter& closing = {});

  // The program-slot form (what these products' preset fillers write) around a parameter body.
  static bool WritePreset(IStateBuffer* chunk, int32_t version, const SectionWriter& parameterBody);

  // Whether [pos, end), a chunk a reader accepted, is the program-slot form.
  static bool IsPresetForm(const IStateBuffer& chunk, int pos, int end);

  // Reads either form at pos under the instance lock and returns the position after it, or -1.
  // Each section is bounded by its size. Nothing is set unless everything reads: the parameters,
  // the product section (skipped and kept by a selective read), and the closing section's size
  // when it has one. A chunk of another version is refused. With wholeOnly, a chunk must also be
  // one of the two forms the writers make, so that a cut one sets nothing: the product section
  // must follow the parameters, a non-empty one the closing section, and the chunk must not end
  // within the closing section's marker (1 to 3 bytes after the slot form). A non-empty closing
  // body goes to the closing reader (a selective read skips it as it skips the product's) before
  // the product reader runs, so the closing reader only takes what it reads into its caller's
  // hands, for the caller to apply once Read has succeeded; without a closing reader the body is
  // passed over by its size.
  static int Read(IFxBase& fx, const IStateBuffer* chunk, int pos, bool selective, int32_t version,
                  const SectionReader& product, bool wholeOnly = false, const SectionReader& closing = {});

  // Where a chunk of either form at pos ends, checked as far as it can be without setting
  // anything: the parameter block read whole, the product section bounded by its size but not
  // read (its reader may still refuse it). Needs neither the instance lock nor anything but the
  // product's parameter list, so that a bank of many slots is parsed off the lock. -1 when Read
  // would refuse it for what is checked.
  static int End(IFxBase& fx, const IStateBuffer& chunk, int pos, int32_t version);
};
