#pragma once
// For the state tests of the products whose state is the "PresetXMLTree" text (xmlState): the
// document a chunk frames, and that document damaged as a project or a preset file may come
// back: not XML, another product's, without its version, with a parameter list of something
// else, and cut every cutStep bytes.
#include <string>
#include <utility>
#include <vector>

namespace xml_state_trials {

using Cases = std::vector<std::pair<std::string, std::string>>;

// The text after the chunk's length.
inline std::string Document(const std::string& chunk) { return chunk.size() >= 4 ? chunk.substr(4) : ""; }

// product names the document's plug-in; other is another product's name of the same length.
inline Cases DamagedDocuments(const std::string& document, const std::string& product, const std::string& other,
                              size_t cutStep = 97) {
  // Every occurrence, or the first alone (one bad element among good ones).
  auto replaced = [&](const std::string& what, const std::string& with, bool all = true) {
    std::string s = document;
    for (size_t at = s.find(what); at != std::string::npos;) {
      s.replace(at, what.size(), with);
      at = all ? s.find(what, at + with.size()) : std::string::npos;
    }
    return s;
  };
  Cases cases = {
      {"not XML", product + ", EBU, -23 LUFS"},
      {"another product's", replaced("<PluginName>" + product, "<PluginName>" + other)},
      {"no version", replaced("PluginVersion", "PluginEdition")},
      {"a parameter list of something else", replaced("<Param ", "<Knob ", false)},
  };
  for (size_t cut = 0; cut < document.size(); cut += cutStep) cases.push_back({"cut", document.substr(0, cut)});
  return cases;
}

}  // namespace xml_state_trials
