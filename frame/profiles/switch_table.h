// A per-age value table: whole-number values keyed by age in years, with a default (which
// may be fractional) for every age not listed. Evaluation never interpolates or clamps.
#pragma once

#include <map>

class SwitchTable {
 public:
  std::map<int, float> tableValues;
  float defaultValue;

  explicit SwitchTable(float defaultValue);

  float DefaultValue() const { return defaultValue; }
  void SetDefaultValue(float value) { defaultValue = value; }

  // Throws std::invalid_argument when Index is already mapped; the first value stays.
  void MapIndex(int Index, int Value);
  // MapIndex of every key from first to last inclusive, ascending; nothing when first >
  // last. A duplicate key throws there, leaving the keys before it added.
  void MapRange(int first, int last, int value);
  // The value stored for the key, else the default.
  float Evaluate(int Value) const;
};
