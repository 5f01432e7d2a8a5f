// The state chunk's parameter block, in binary form (one double per parameter) or XML form.
// Readers check the whole block before they set anything, so a damaged chunk leaves the plug-in
// as it was and reports -1.
#include <algorithm>
#include <cmath>
#include <string>

#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/ParamBlockReader.h"
#include "framework/core/PlainStateCheck.h"
#include "framework/core/PresetDocument.h"

namespace {

// AppendText returns the new buffer size, and success means it grew by the text plus four bytes: a
// buffer of 10 bytes and a text of 100 must give 114.
bool AppendXml(const PresetDocument& doc, IStateBuffer* buffer) {
  std::string text;
  if (!doc.Print(text)) return false;
  const int size = buffer->Size();
  return buffer->AppendText(text.c_str()) == size + 4 + static_cast<int>(text.size());
}

}  // namespace

// Holds the lock while the block is written, unlike WriteState. The methods called here take the
// same lock again, so it has to be re-entrant.
bool IFxBase::SerializeParams(IStateBuffer* buffer) {
  IScopedLock lock(&instanceLock);
  if (xmlState) return SerializeParams2XMLString(buffer);
  return WriteParamBlock(SnapshotParams(), buffer, false);
}

// Copies the values under one lock so that they belong together and can be written after it is
// released. The name is that of slot 0, whichever slot is selected.
IFxBase::ParamSnapshot IFxBase::SnapshotParams() {
  IScopedLock lock(&instanceLock);
  ParamSnapshot snapshot;
  snapshot.values.reserve(static_cast<size_t>(NumParameters()));
  for (int i = 0, n = NumParameters(); i < n; ++i) snapshot.values.push_back(ParameterAt(i)->value);
  snapshot.name = PresetName(0);
  return snapshot;
}

bool IFxBase::WriteParamBlock(const ParamSnapshot& snapshot, IStateBuffer* buffer, bool xml) {
  // Only the values are the snapshot's: names and the transfer rules never change.
  const int n = std::min(NumParameters(), static_cast<int>(snapshot.values.size()));
  if (xml) {
    // A transfer that is not allowed appends nothing and still returns true, so success does not
    // prove that the buffer grew.
    if (!AllowStateTransfer(kTransferXmlWrite)) return true;
    PresetDocument doc(vendorText.Get(), productText.Get(), versionText.Get());
    doc.presetName = snapshot.name;
    for (int i = 0; i < n; ++i) {
      Trace("IFxBase::SerializeParams2XMLString", 1731, "%d %s %f", i, ParameterAt(i)->Name(), snapshot.values[i]);
      doc.entries.push_back({ParameterAt(i)->Name(), snapshot.values[i]});
    }
    return AppendXml(doc, buffer);
  }
  if (!AllowStateTransfer(kTransferBinaryWrite)) return true;
  for (int i = 0; i < n; ++i) {
    Trace("IFxBase::SerializeParams", 1538, "%d %s %f", i, ParameterAt(i)->Name(), snapshot.values[i]);
    const int size = buffer->Size();
    // AppendDouble returns the new size, so a full write adds 8 bytes. On failure the doubles
    // appended earlier stay in the buffer.
    if (buffer->AppendDouble(snapshot.values[i]) != size + 8) return false;
  }
  return true;
}

// Reads the block starting at pos and returns the position after it, or a negative number on
// failure. The reader holds the values until Commit, which runs after the whole block has been
// accepted.
int IFxBase::UnserializeParams(const IStateBuffer* buffer, int pos, bool selective) {
  IScopedLock lock(&instanceLock);
  if (xmlState) return UnSerializeXMLString2Params(buffer, pos, selective);
  if (!buffer) return -1;
  ParamBlockReader reader(*this, selective);
  const int end = reader.ReadBinary(*buffer, pos);
  if (end >= 0) reader.Commit();
  return end;
}

// Writes the caller's values, not the live ones, which lets a slot be built without touching the
// parameters. values must hold NumParameters() doubles. Unlike WriteParamBlock, it does not ask
// AllowStateTransfer.
bool IFxBase::SerializePresetParam2XMLString(const double* values, IStateBuffer* buffer, const char* presetName) {
  IScopedLock lock(&instanceLock);
  PresetDocument doc(vendorText.Get(), productText.Get(), versionText.Get());
  doc.presetName = presetName ? presetName : "";
  for (int i = 0, n = NumParameters(); i < n; ++i) {
    Trace("IFxBase::SerializePresetParam2XMLString", 1656, "%d %s %f", i, ParameterAt(i)->Name(), values[i]);
    doc.entries.push_back({ParameterAt(i)->Name(), values[i]});
  }
  return AppendXml(doc, buffer);
}

bool IFxBase::SerializeParams2XMLString(IStateBuffer* buffer) {
  IScopedLock lock(&instanceLock);
  return WriteParamBlock(SnapshotParams(), buffer, true);
}

int IFxBase::UnSerializeXMLString2Params(const IStateBuffer* buffer, int pos, bool selective) {
  IScopedLock lock(&instanceLock);
  if (!buffer) return -1;
  ParamBlockReader reader(*this, selective);
  const int end = reader.ReadXml(*buffer, pos);
  if (end >= 0) reader.Commit();
  return end;
}

bool IFxBase::WriteState(IStateBuffer* buffer) {
  // A save: the values under the lock, the block written after it.
  return WriteParamBlock(SnapshotParams(), buffer, xmlState);
}

int IFxBase::ReadState(const IStateBuffer* buffer, int pos) {
  // The qualified name binds to this class's version, whatever a product class defines under that
  // name.
  return IFxBase::ReadStateSelective(buffer, pos, false);
}

int IFxBase::ReadStateSelective(const IStateBuffer* buffer, int pos, bool selective) {
  // The fit check applies to the binary form and runs before anything is read, so a refused chunk
  // changes no parameter.
  if (plainStateMustFit && !xmlState && !PlainStateFits(*this, buffer, pos)) return -1;
  return UnserializeParams(buffer, pos, selective);
}

// Compares the live values with the doubles from startIndex on, as floats: 0.500001 and 0.5 differ
// by about 1e-6 and count as equal. From 128 up, neighbouring floats lie more than 1e-5 apart, so
// there the two must round to the same float. XML states are reported as different without a
// comparison.
bool IFxBase::StateEqualsCurrent(const double* values, int startIndex) {
  if (xmlState) return false;
  bool equal = true;
  for (int i = 0, n = NumParameters(); i < n; ++i) {
    const float difference = static_cast<float>(ParameterAt(i)->value) - static_cast<float>(values[startIndex + i]);
    // Written as a negated less-than so that a NaN difference counts as unequal.
    if (!(std::fabs(difference) < 1e-5f)) equal = false;
  }
  return equal;
}
