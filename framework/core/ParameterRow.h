#pragma once
// A product's parameters as a table: one row a parameter, in index order, declared in one pass.
#include <span>

class IFxBase;

struct ParameterRow {
  enum Kind { kWhole, kDouble, kEnumeration };

  const char* name;
  Kind kind;
  double defaultValue, minimum, maximum, step;
  const char* unit;
  double shape;              // a normalised x maps to minimum + (maximum - minimum) x^shape
  const char* const* texts;  // an enumeration's value texts in value order, ending at a null
};

// Defines parameter i of the plug-in from rows[i], for every row.
void DefineParameters(IFxBase& plugin, std::span<const ParameterRow> rows);
