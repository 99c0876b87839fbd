#include "frame/profiles/switch_table.h"

#include <stdexcept>
#include <string>

SwitchTable::SwitchTable(float defaultValue) : defaultValue(defaultValue) {}

void SwitchTable::MapIndex(int Index, int Value) {
  if (!tableValues.emplace(Index, static_cast<float>(Value)).second) {
    throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                std::to_string(Index));
  }
}

void SwitchTable::MapRange(int first, int last, int value) {
  // Counted in 64 bits so that a range ending at INT_MAX terminates.
  for (long long key = first; key <= last; ++key) MapIndex(static_cast<int>(key), value);
}

float SwitchTable::Evaluate(int Value) const {
  const auto found = tableValues.find(Value);
  return found != tableValues.end() ? found->second : defaultValue;
}
