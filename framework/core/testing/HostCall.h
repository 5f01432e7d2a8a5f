#pragma once
// One call a plug-in made to its host, as the recording wrapper saw it.
#include <string>
#include <vector>

enum class HostCallKind {
  BeginEdit,
  SendValue,
  EndEdit,
  RequestRefresh,
  RenderingOffline,
  SamplePosition,
  Tempo,
  TimeSignature,
  Transport,
  ResizeEditor,
  SendMidi,
  SendSysEx,
  ChangeLatency,
  ShowContextMenu,
  NotifyStateChanged,
  ValuesChanged,
};

struct HostCall {
  HostCallKind kind;
  int index = 0;       // parameter index; width for ResizeEditor; samples for ChangeLatency; x for the menu
  double value = 0.0;  // normalised value; status byte of a MIDI message
  int a = 0, b = 0;    // height and scale index; y for the menu; data bytes of a MIDI message

  bool operator==(const HostCall&) const = default;
};

std::string ToString(const HostCall& call);

// The edit calls (begin, value, end) among calls, in order: of one parameter, or of all with -1.
std::vector<HostCallKind> EditCallKinds(const std::vector<HostCall>& calls, int index = -1);
// Whether calls hold a value an editing rule set for parameter index as the rule does
// (IFxBase::SetParameterByRule): for the user's gesture its edit (begin, value, end) and no
// values-changed notice; otherwise a values-changed notice and no edit of any parameter.
bool HeardAsRuleValue(const std::vector<HostCall>& calls, int index, bool gesture);
