#include "app/render/PluginSettings.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "framework/core/FileBytes.h"
#include "framework/core/FxpProgramFile.h"
#include "framework/core/PresetDocument.h"
#include "framework/core/TypedNumber.h"

namespace render {

namespace {

// Stepped parameters with more steps than this are listed and read by number only.
constexpr int kMaxValueTexts = 64;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

struct ValueText {
  std::string text;
  double normalised;
};

// The texts of a stepped parameter with the value of each. A format that does not say how many
// steps a parameter has (VST2) is asked for the texts across the range: a run of equal texts is
// one step, and more runs than a list would have make the parameter continuous.
std::vector<ValueText> ValueTexts(const hosting::HostedPlugin& plugin, int index, int steps) {
  std::vector<ValueText> texts;
  if (steps >= kMaxValueTexts) return texts;
  if (steps > 0) {
    for (int k = 0; k <= steps; ++k) {
      const double value = static_cast<double>(k) / steps;
      texts.push_back({Trim(plugin.ParameterText(index, value)), value});
    }
    return texts;
  }
  constexpr int kProbes = 512;
  std::vector<int> runStart;
  for (int k = 0; k <= kProbes; ++k) {
    const double value = static_cast<double>(k) / kProbes;
    std::string text = Trim(plugin.ParameterText(index, value));
    if (text.empty()) return {};
    if (!texts.empty() && texts.back().text == text) {
      // The middle of the run stands for the step.
      texts.back().normalised = (static_cast<double>(runStart.back()) + k) / 2.0 / kProbes;
      continue;
    }
    if (static_cast<int>(texts.size()) == kMaxValueTexts) return {};
    texts.push_back({std::move(text), value});
    runStart.push_back(k);
  }
  return texts.size() > 1 ? texts : std::vector<ValueText>{};
}

std::string FormatNumber(double value) {
  std::ostringstream out;
  out.precision(10);
  out << value;
  return out.str();
}

// "-48.00 to 30.00 dB": the ends as the plug-in shows them, with the unit where they do not.
std::string RangeText(const hosting::HostedPlugin& plugin, int index, const std::string& unit) {
  const std::string low = Trim(plugin.ParameterText(index, 0.0)), high = Trim(plugin.ParameterText(index, 1.0));
  const bool shown =
      unit.empty() || (high.size() >= unit.size() && high.compare(high.size() - unit.size(), unit.size(), unit) == 0);
  return low + " to " + high + (shown ? "" : " " + unit);
}

// The text goes to the plug-in, which reads it by its own rule (the framework's, in every
// format); what it refuses is explained from the same reading of typed numbers.
bool SetParameterText(hosting::HostedPlugin& plugin, int index, const std::string& text, std::string* error) {
  const hosting::ParameterInfo info = plugin.Parameters()[static_cast<size_t>(index)];
  const std::string value = Trim(text);
  double normalised = 0.0;
  const bool taken = plugin.ParameterFromText(index, value, &normalised);
  if (taken && normalised >= 0.0 && normalised <= 1.0) return plugin.SetParameter(index, normalised);

  const std::string range = RangeText(plugin, index, info.unit);
  const std::string quoted = "\"" + info.name + "\": ";
  double number = 0.0, factor = 1.0, unused = 0.0;
  const char* rest = nullptr;
  if (taken || (ReadTypedNumber(value.c_str(), &number, &rest) && !std::isnan(number))) {
    // A number the plug-in takes without what follows it came in another unit.
    const bool otherUnit = !taken && !ReadTypedUnit(rest, info.unit.c_str(), &factor) &&
                           plugin.ParameterFromText(index, FormatNumber(number), &unused);
    *error = quoted + value + (otherUnit ? " is in the wrong unit (" : " is out of range (") + range + ")";
  } else if (rest) {
    *error = quoted + value + " is not a number (" + range + ")";
  } else {
    std::string known;
    for (const ValueText& t : ValueTexts(plugin, index, info.stepCount)) known += (known.empty() ? "" : ", ") + t.text;
    *error = quoted + "unknown value \"" + value + "\" (" +
             (known.empty() ? "a number from " + range : "one of: " + known) + ")";
  }
  return false;
}

bool ApplyFxp(hosting::HostedPlugin& plugin, const std::string& path, const std::string& bytes, std::string* error) {
  IStateBuffer file;
  FxpProgramFile fxp;
  if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
      file.AppendBytes(bytes.data(), static_cast<int>(bytes.size())) < 0 || !fxp.Parse(file)) {
    *error = path + ": not a VST2 program file";
    return false;
  }
  if (fxp.kind == FxpProgramFile::Kind::ParameterList) {
    const int count = std::min<int>(fxp.parameterCount, static_cast<int>(plugin.Parameters().size()));
    for (int i = 0; i < count; ++i) {
      const double value = fxp.ValueAt(file, i);
      plugin.SetParameter(i, std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0));
    }
    return true;
  }
  // The chunk as a VST2 build wrote it (past the four bytes of its size), else the product's own
  // state past the VST2 wrapper's header, as our other formats keep it.
  constexpr size_t kChunkStart = 60;
  const std::vector<uint8_t> chunk(bytes.begin() + std::min(kChunkStart, bytes.size()), bytes.end());
  const std::vector<uint8_t> state(bytes.begin() + std::min<size_t>(static_cast<size_t>(fxp.chunkStart), bytes.size()),
                                   bytes.end());
  if (!plugin.LoadState(chunk) && (state == chunk || !plugin.LoadState(state))) {
    *error = path + ": the plug-in refuses the program's chunk";
    return false;
  }
  return true;
}

}  // namespace

int FindParameter(const hosting::HostedPlugin& plugin, const std::string& name) {
  const auto parameters = plugin.Parameters();
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  for (size_t i = 0; i < parameters.size(); ++i)
    if (SameText(parameters[i].name, name)) return static_cast<int>(i);
  return -1;
}

bool ApplyParameterSetting(hosting::HostedPlugin& plugin, const std::string& setting, std::string* error,
                           int* parameter) {
  const size_t equals = setting.find('=');
  if (equals == std::string::npos) {
    *error = "--param " + setting + ": give NAME=VALUE";
    return false;
  }
  const std::string name = Trim(setting.substr(0, equals));
  const int index = FindParameter(plugin, name);
  if (index < 0) {
    *error = "unknown parameter \"" + name + "\" (--list shows them)";
    return false;
  }
  if (parameter) *parameter = index;
  return SetParameterText(plugin, index, setting.substr(equals + 1), error);
}

bool ApplyProgram(hosting::HostedPlugin& plugin, const std::string& number, std::string* error) {
  char* end = nullptr;
  const long index = std::strtol(number.c_str(), &end, 10);
  if (number.empty() || *end || index < 0 || index >= plugin.NumPrograms() ||
      !plugin.SelectProgram(static_cast<int>(index))) {
    *error = "--program " + number + ": the plug-in has programs 0 to " + std::to_string(plugin.NumPrograms() - 1);
    return false;
  }
  return true;
}

bool ApplyPresetFile(hosting::HostedPlugin& plugin, const std::string& path, std::string* error) {
  std::string bytes;
  if (!ReadFileBytes(path.c_str(), bytes)) {
    *error = path + ": the preset cannot be read";
    return false;
  }
  if (bytes.size() >= 4 && bytes.compare(0, 4, "CcnK") == 0) return ApplyFxp(plugin, path, bytes, error);
  PresetDocument document(plugin.Vendor().c_str(), plugin.Name().c_str(), "");
  if (!document.Parse(bytes)) {
    *error = path + ": not a preset of " + plugin.Name() + " (.tps or .fxp)";
    return false;
  }
  for (const PresetDocument::Entry& entry : document.entries) {
    const int index = FindParameter(plugin, entry.name);
    if (index < 0) continue;  // a parameter of another version of the plug-in
    // A stepped parameter stores the number of its value; any other its value in its units.
    const std::vector<ValueText> texts =
        ValueTexts(plugin, index, plugin.Parameters()[static_cast<size_t>(index)].stepCount);
    double normalised = 0.0;
    if (!texts.empty())
      plugin.SetParameter(index, texts[static_cast<size_t>(std::clamp<double>(std::round(entry.value), 0.0,
                                                                              static_cast<double>(texts.size() - 1)))]
                                     .normalised);
    else if (plugin.ParameterFromText(index, FormatNumber(entry.value), &normalised))
      plugin.SetParameter(index, std::clamp(normalised, 0.0, 1.0));
  }
  return true;
}

std::string DescribePlugin(const hosting::HostedPlugin& plugin) {
  std::ostringstream out;
  out << plugin.Name() << " by " << plugin.Vendor() << "\n";
  auto buses = [&out](const char* what, const std::vector<hosting::BusInfo>& list) {
    out << what << ":";
    if (list.empty()) out << " none";
    for (const hosting::BusInfo& bus : list)
      out << " \"" << bus.name << "\" " << bus.channels << (bus.channels == 1 ? " channel" : " channels")
          << (bus.sideChain ? " (side chain)" : "") << ";";
    out << "\n";
  };
  buses("Inputs", plugin.InputBuses());
  buses("Outputs", plugin.OutputBuses());
  out << "Latency: " << plugin.LatencySamples() << " samples\n";
  out << "Programs: " << plugin.NumPrograms() << "\n";
  for (int i = 0; i < plugin.NumPrograms(); ++i) out << "  " << i << "  " << plugin.ProgramName(i) << "\n";
  const auto parameters = plugin.Parameters();
  out << "Parameters: " << parameters.size() << "\n";
  for (size_t i = 0; i < parameters.size(); ++i) {
    const hosting::ParameterInfo& p = parameters[i];
    const int index = static_cast<int>(i);
    out << "  \"" << p.name << "\"  " << plugin.ParameterText(index, 0.0) << " to " << plugin.ParameterText(index, 1.0)
        << ", default " << plugin.ParameterText(index, p.defaultNormalised);
    if (!p.unit.empty()) out << ", unit " << p.unit;
    const std::vector<ValueText> texts = ValueTexts(plugin, index, p.stepCount);
    if (!texts.empty()) {
      out << ", values:";
      for (size_t k = 0; k < texts.size(); ++k) out << (k ? " |" : "") << " " << texts[k].text;
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace render
