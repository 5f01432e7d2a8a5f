/*
 * Turns a recorded host call into text and reduces a list of calls to its edits, which
 * HeardAsRuleValue compares with the sequence expected.
 */
#include "framework/core/testing/HostCall.h"

#include <cstdio>

std::string ToString(const HostCall& call) {
  // Indexed by the kind's value, so the names must keep the order of HostCallKind.
  static const char* const kNames[] = {
      "BeginEdit",      "SendValue", "EndEdit",       "RequestRefresh",  "RenderingOffline",
      "SamplePosition", "Tempo",     "TimeSignature", "Transport",       "ResizeEditor",
      "SendMidi",       "SendSysEx", "ChangeLatency", "ShowContextMenu", "NotifyStateChanged",
      "ValuesChanged",
  };
  char text[160];
  // SendValue for parameter 3 at 0.5 gives "SendValue(3, 0.5, 0, 0)".
  std::snprintf(text, sizeof text, "%s(%d, %g, %d, %d)", kNames[static_cast<int>(call.kind)], call.index, call.value,
                call.a, call.b);
  return text;
}

std::vector<HostCallKind> EditCallKinds(const std::vector<HostCall>& calls, int index) {
  std::vector<HostCallKind> kinds;
  for (const HostCall& call : calls)
    if ((call.kind == HostCallKind::BeginEdit || call.kind == HostCallKind::SendValue ||
         call.kind == HostCallKind::EndEdit) &&
        (index < 0 || call.index == index))
      kinds.push_back(call.kind);
  return kinds;
}

bool HeardAsRuleValue(const std::vector<HostCall>& calls, int index, bool gesture) {
  bool told = false;
  for (const HostCall& call : calls) told |= call.kind == HostCallKind::ValuesChanged;
  if (!gesture) return told && EditCallKinds(calls).empty();
  // The match is exact: a second SendValue or a missing EndEdit fails it, while edits of other
  // parameters are filtered out first.
  return !told && EditCallKinds(calls, index) ==
                      std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::EndEdit};
}
