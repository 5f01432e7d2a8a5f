// XML preset files (".tps"): the preset document in a file named folder + file name + extension.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/FileBytes.h"
#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/PresetDocument.h"

namespace {

// Joins the parts with nothing between them, so the folder must end in a separator and the
// extension must bring its dot. A null part counts as empty.
std::string PathOf(const char* folder, const char* fileName, const char* extension) {
  std::string path = folder ? folder : "";
  path += fileName ? fileName : "";
  path += extension ? extension : "";
  return path;
}

// Reads and checks the file; false when it is missing, damaged or another product's.
bool ReadDocument(PresetDocument& doc, const std::string& path) {
  std::string bytes;
  return ReadFileBytes(path.c_str(), bytes) && doc.Parse(bytes);
}

}  // namespace

void IFxBase::SetProductStrings(const char* vendor, const char* product, const char* version) noexcept {
  vendorText.Set(vendor);
  productText.Set(product);
  versionText.Set(version);
}

// Names and values are gathered under the lock, while printing and writing follow outside it. With
// storedOnly, parameters without the store flag are left out of the file. A null or empty
// presetName falls back to the name of the current slot.
bool IFxBase::SavePresetXmlFile(const char* vendor, const char* product, const char* version, const char* folder,
                                const char* fileName, const char* extension, const char* presetName,
                                bool storedOnly) {
  PresetDocument doc(vendor, product, version);
  {
    IScopedLock lock(&instanceLock);
    doc.presetName = presetName && *presetName ? presetName : PresetName(currentPreset);
    for (int i = 0, n = NumParameters(); i < n; ++i) {
      const IParamValue* parameter = ParameterAt(i);
      if (!storedOnly || parameter->storeFlag) doc.entries.push_back({parameter->Name(), parameter->value});
    }
  }
  std::string text;
  return doc.Print(text) && WriteFileReplacing(PathOf(folder, fileName, extension).c_str(), text);
}

// Checks the form of the file but not whose it is: the three product strings are ignored, so a
// file that passes here can still be refused by LoadPresetXmlFile.
bool IFxBase::PresetXmlFileIsValid(const char*, const char*, const char*, const char* folder, const char* fileName,
                                   const char* extension) {
  std::string bytes;
  return ReadFileBytes(PathOf(folder, fileName, extension).c_str(), bytes) && PresetDocument::IsWellFormed(bytes);
}

bool IFxBase::LoadPresetXmlFile(const char* vendor, const char* product, const char* version, const char* folder,
                                const char* fileName, const char* extension, HeapString* presetNameOut,
                                bool storedOnly) {
  PresetDocument doc(vendor, product, version);
  // The file is read and parsed before the lock is taken, and a refused file leaves the parameters
  // and presetNameOut untouched.
  if (!ReadDocument(doc, PathOf(folder, fileName, extension))) return false;
  IScopedLock lock(&instanceLock);
  if (presetNameOut) presetNameOut->Set(doc.presetName.c_str());
  // Runs parallel to doc.entries: indices[i] is the parameter for entries[i]. An entry that
  // matches no parameter is skipped below.
  const std::vector<int> indices = doc.ParameterIndices(*this);
  for (size_t i = 0; i < doc.entries.size(); ++i) {
    const PresetDocument::Entry& entry = doc.entries[i];
    IParamValue* parameter = ParameterAt(indices[i]);
    if (!parameter || (storedOnly && !parameter->storeFlag)) continue;
    // With a range of 0 to 1, a value of 1.7 passes fmax as 1.7 and fmin brings it to 1. fmax
    // prefers a number to NaN, so a NaN is stored as the minimum.
    parameter->StoreValue(std::fmin(std::fmax(entry.value, parameter->minimum), parameter->maximum));
  }
  return true;
}

// Fills a slot from a file without changing the live parameters. The body is built in a scratch
// chunk, so the record keeps its old state, name and mark when reading or writing fails.
bool IFxBase::LoadPresetXmlFileInto(const char* vendor, const char* product, const char* version,
                                    PresetRecord* record, const char* folder, const char* fileName,
                                    const char* extension, bool storedOnly) {
  if (!record) return false;
  PresetDocument doc(vendor, product, version);
  if (!ReadDocument(doc, PathOf(folder, fileName, extension))) return false;
  IScopedLock lock(&instanceLock);
  // Parameters the file does not list get their defaults; values are kept as read, and the
  // state reader clamps them when the slot is selected.
  std::vector<double> values;
  for (int i = 0, n = NumParameters(); i < n; ++i) values.push_back(ParameterAt(i)->defaultValue);
  const std::vector<int> indices = doc.ParameterIndices(*this);
  for (size_t i = 0; i < doc.entries.size(); ++i) {
    const PresetDocument::Entry& entry = doc.entries[i];
    const int index = indices[i];
    // With storedOnly, a listed parameter without the store flag keeps its default here, whereas
    // LoadPresetXmlFile leaves its live value alone.
    if (index < 0 || (storedOnly && !ParameterAt(index)->storeFlag)) continue;
    values[static_cast<size_t>(index)] = entry.value;
  }
  // Cut to the record's field size first, so that the name inside the chunk and the one on the
  // record agree.
  char name[kPresetNameSize];
  std::snprintf(name, sizeof name, "%s", doc.presetName.c_str());
  IStateBuffer chunk;
  if (!AppendPresetBody(values.data(), &chunk, name, false)) return false;
  record->chunk.CopyFrom(chunk);
  record->initialised = true;
  std::snprintf(record->name, sizeof record->name, "%s", name);
  return true;
}
