#pragma once
// The preset document: the "PresetXMLTree" that carries a named list of parameter values, headed by
// the maker, product and version texts. The XML form of the state chunk, the ".tps" preset files
// and the A/B store all print and read this one tree, so they accept exactly the same documents.
#include <string>
#include <string_view>
#include <vector>

class IFxBase;

class PresetDocument {
public:
  struct Entry {
    std::string name;
    double value = 0.0;
  };

  // The parameter each entry names, in order, -1 for none. A name several parameters carry names
  // the first of them at its first entry, the second at its second, and so on, as the writer
  // lists them in index order.
  std::vector<int> ParameterIndices(const IFxBase& fx) const;

  // The texts that head a written document and that a read document must carry: vendor and
  // product are compared exactly, the version only has to be present.
  PresetDocument(const char* vendor, const char* product, const char* version);

  // The printed text (four blanks of indent per level, "\n" after every line); false when
  // nothing was printed.
  bool Print(std::string& text) const;

  // Reads a printed document. On any failed check this document is left unchanged and the result
  // is false: text that is not XML or nests deeper than a preset ever does, another vendor or
  // product, no "PluginVersion", a "Preset" whose first attribute is not "name", a "Parameter"
  // without child elements, or a child that is not "Param". A "Param" without a name is skipped;
  // a "val" that is missing or not a number reads as 0.0.
  bool Parse(std::string_view text);

  // Whether text is XML at all (within the nesting limit), whatever tree it holds.
  static bool IsWellFormed(std::string_view text);

  std::string presetName;
  std::vector<Entry> entries;

private:
  std::string mVendor, mProduct, mVersion;
};
