// Preset source lines: the current values or the stored slots written as the calls that make
// factory presets, ready to paste into a product's source.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include <string>
#include <vector>

#include "framework/core/Base64.h"
#include "framework/core/FileBytes.h"
#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/PresetParamEntry.h"
#include "framework/core/StoredNumber.h"

namespace {

// The lines are source text for Windows builds: CR LF whatever this system writes.
constexpr const char* kLineEnd = "\r\n";

// Owns the FILE handle for one dump. A failed write clears mOk and later writes are then skipped,
// so callers can chain Write calls without testing them and learn the outcome from Finish. Copying
// is deleted because two owners would close the same handle.
class DumpFile {
 public:
  // Binary mode keeps the C library from turning the LF of a CR LF into a second CR LF on Windows.
  // A null or empty path opens nothing, so IsOpen must be checked before the first Write.
  explicit DumpFile(const char* path) noexcept : mFile(path && *path ? std::fopen(path, "wb") : nullptr) {}
  ~DumpFile() {
    if (mFile) std::fclose(mFile);
  }
  DumpFile(const DumpFile&) = delete;
  DumpFile& operator=(const DumpFile&) = delete;

  bool IsOpen() const noexcept { return mFile != nullptr; }
  void Write(const char* text) noexcept {
    if (mOk && std::fputs(text, mFile) < 0) mOk = false;
  }
  bool Finish() noexcept {
    const bool ok = mOk && std::fclose(mFile) == 0;
    mFile = nullptr;
    return ok;
  }

 private:
  std::FILE* mFile;
  bool mOk = true;
};

void WriteValueText(DumpFile& file, const IParamValue& parameter) {
  char text[32];
  if (parameter.type == kParamBool) {
    file.Write(parameter.value >= 0.5 ? "true" : "false");
  } else if (parameter.type == kParamInt || parameter.type == kParamEnum) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(std::trunc(parameter.value)));
    file.Write(text);
  } else {
    file.Write(FormatStoredNumber(parameter.value).c_str());
  }
}

// One MakePresetFromBlob line: the name, the chunk's whole encoding and its byte count.
bool WriteBlobLine(DumpFile& file, const char* name, const IStateBuffer& chunk) {
  const int count = chunk.Size();
  // One char more than the encoding, for the terminator that Write needs to find the end of the
  // text.
  const int capacity = Base64EncodedLength(count) + 1;
  std::unique_ptr<char[]> encoded(new (std::nothrow) char[static_cast<size_t>(capacity)]);
  if (!encoded || !Base64Encode(static_cast<const uint8_t*>(chunk.Data()), count, encoded.get(), capacity))
    return false;
  char size[16];
  std::snprintf(size, sizeof size, "%d", count);
  file.Write("MakePresetFromBlob(\"");
  file.Write(name);
  file.Write("\", \"");
  file.Write(encoded.get());
  file.Write("\", ");
  file.Write(size);
  file.Write(");");
  file.Write(kLineEnd);
  return true;
}

}  // namespace

// Writes the live parameter values as one MakePresetFromNamedParams call. enumNames must have an
// element for each parameter, as it is indexed up to NumParameters(); a null element is written as
// empty text. The lock is held until the file is finished, so the values belong to one moment.
bool IFxBase::DumpNamedParamsPreset(const char* path, const char* const* enumNames) {
  if (!enumNames) return false;
  IScopedLock lock(&instanceLock);
  DumpFile file(path);
  if (!file.IsOpen()) return false;
  char count[16];
  std::snprintf(count, sizeof count, "%d", NumParameters());
  file.Write("  MakePresetFromNamedParams(\"name\", ");
  file.Write(count);
  for (int i = 0, n = NumParameters(); i < n; ++i) {
    file.Write(",");
    file.Write(kLineEnd);
    file.Write("    ");
    file.Write(enumNames[i] ? enumNames[i] : "");
    file.Write(", ");
    WriteValueText(file, *ParameterAt(i));
  }
  file.Write(");");
  file.Write(kLineEnd);
  return file.Finish();
}

// The record is looked up before the file is opened, because opening with "wb" empties an existing
// file.
bool IFxBase::DumpCurrentPresetBlob(const char* path) {
  IScopedLock lock(&instanceLock);
  const PresetRecord* record = PresetAt(currentPreset);
  if (!record) return false;
  DumpFile file(path);
  if (!file.IsOpen()) return false;
  const bool written = WriteBlobLine(file, "name", record->chunk);
  // Finish stands first in the condition so that it runs even when the blob line could not be
  // written.
  return file.Finish() && written;
}

// Writes one line per slot in slot order and stops at the first slot whose line cannot be encoded,
// which makes the whole dump report failure.
bool IFxBase::DumpAllPresetBlobs(const char* path) {
  IScopedLock lock(&instanceLock);
  DumpFile file(path);
  if (!file.IsOpen()) return false;
  bool written = true;
  for (int i = 0, n = NumPresets(); i < n && written; ++i)
    written = WriteBlobLine(file, PresetName(i), PresetAt(i)->chunk);
  return file.Finish() && written;
}

// Builds the named-parameter call from a table that ends at the entry with a null text. Values are
// collected under the lock; formatting and file writing come after it, so the lock is not held
// during disk access.
bool IFxBase::WritePresetDump(const char* folder, const PresetParamEntry* table, bool countLine) {
  if (!folder || !*folder || !table) return false;
  struct Line {
    const PresetParamEntry* entry;
    double value;
  };
  // Collected before any text is made, because the argument count stands ahead of the arguments
  // and must match the entries that passed the filter.
  std::vector<Line> lines;
  {
    IScopedLock lock(&instanceLock);
    for (const PresetParamEntry* e = table; e->text; ++e) {
      const IParamValue* parameter = ParameterAt(e->index);
      // Entries of kinds 2 to 4 with an existing parameter are kept; the others are left out of
      // both the list and the count.
      if (parameter && e->kind >= 2 && e->kind <= 4) lines.push_back({e, parameter->LoadValue()});
    }
  }
  // Source text pasted into any product, whatever this system's line ends.
  const std::string indent(7, '\t');
  char text[64];
  std::string dump = countLine ? "mmax_presets++;\n" : "";
  dump += "MakePresetFromNamedParams(\"xxx\",\n";
  // The count the pasted call reads its arguments by: the entries written, never more.
  std::snprintf(text, sizeof text, "%zu", lines.size());
  dump += indent + text + ",\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // The value is passed as a double, so a kind 4 format needs one floating-point conversion.
    // Other entries are cut to whole numbers: 2.75 is written as 2.
    if (line.entry->kind == 4 && line.entry->format)
      std::snprintf(text, sizeof text, line.entry->format, line.value);
    else
      std::snprintf(text, sizeof text, "%d", static_cast<int>(std::trunc(line.value)));
    // The last argument gets no comma, since the closing bracket follows it.
    dump += indent + line.entry->text + ",\t\t\t\t" + text + (i + 1 < lines.size() ? ",\n" : "\n");
  }
  dump += indent + ");\n";
  std::string path = folder;
  if (path.back() != '/' && path.back() != '\\') path += '/';
  return WriteFileReplacing((path + "preset.txt").c_str(), dump);
}

// Decodes into a scratch chunk and marks the slot as filled after the size checks, so a failed
// call leaves the slot free for the next filler.
bool IFxBase::MakePresetFromBlob(const char* name, const char* base64, int byteCount) {
  PresetRecord* record = FirstFreePreset();
  // INT32_MAX is refused because byteCount + 1 would overflow.
  if (!record || !base64 || byteCount < 0 || byteCount == INT32_MAX) return false;
  IStateBuffer chunk;
  // One byte more than expected shows a text that holds more than it should.
  chunk.Resize(byteCount + 1, false);
  if (chunk.Size() != byteCount + 1) return false;
  // For byteCount 24 the decoder gets room for 25 bytes: a text holding 25 returns a count other
  // than 24 and is refused, as is a shorter one.
  if (Base64Decode(base64, static_cast<uint8_t*>(chunk.Data()), byteCount + 1) != byteCount) return false;
  chunk.Resize(byteCount, false);
  record->chunk.CopyFrom(chunk);
  if (record->chunk.Size() != byteCount) return false;
  record->initialised = true;
  std::snprintf(record->name, sizeof record->name, "%s", name ? name : "");
  return true;
}
