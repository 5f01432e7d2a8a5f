// The state chunk and its XML form. Not written yet: until then every writer and reader
// reports failure and changes nothing.
#include "framework/core/IFxBase.h"

bool IFxBase::SerializeParams(IStateBuffer*) { return false; }

int IFxBase::UnserializeParams(const IStateBuffer*, int, bool) { return -1; }

bool IFxBase::SerializePresetParam2XMLString(const double*, IStateBuffer*, const char*) { return false; }

bool IFxBase::SerializeParams2XMLString(IStateBuffer*) { return false; }

int IFxBase::UnSerializeXMLString2Params(const IStateBuffer*, int, bool) { return -1; }

bool IFxBase::WriteState(IStateBuffer* buffer) { return SerializeParams(buffer); }

int IFxBase::ReadState(const IStateBuffer* buffer, int pos) { return UnserializeParams(buffer, pos, false); }

int IFxBase::ReadStateSelective(const IStateBuffer* buffer, int pos, bool selective) {
  return UnserializeParams(buffer, pos, selective);
}

bool IFxBase::StateEqualsCurrent(const double*, int) { return false; }
