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
