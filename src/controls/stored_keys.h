#pragma once
// A control's stored keys, listed once. Each control names its keys in the order of its stored
// design, each with its field and its default, as calls visit(key, field, default); reading the
// design and writing it back are two visitors of that one list, so a key's name, field and
// default stand in one place.
#include "platform/forms/property_bag.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace controls {

// Every control is enabled unless its design says otherwise.
inline constexpr bool kEnabledByDefault = true;

// The default of a key that has none: it is always written, and a design without it leaves the
// field as it was.
struct NoDefault {};
inline constexpr NoDefault kNoDefault{};

// Reads each key into its field; a missing or unreadable key gives the default. A 16-bit field is
// stored as a 32-bit number and read back limited to its range.
class StoreReader {
public:
  explicit StoreReader(const forms::PropertyBag& bag) : bag_(bag) {}

  template <class Field, class Default>
  void operator()(const char16_t* key, Field& field, const Default& def) const {
    if constexpr (std::is_same_v<Default, NoDefault>)
      field = bag_.ReadProperty(key, field);
    else if constexpr (std::is_same_v<Field, std::int16_t>)
      field = static_cast<std::int16_t>(std::clamp<std::int32_t>(
          bag_.ReadProperty(key, std::int32_t(def)), INT16_MIN, INT16_MAX));
    else
      field = bag_.ReadProperty(key, Field(def));
  }

private:
  const forms::PropertyBag& bag_;
};

// Writes each key, leaving out a value equal to its default.
class StoreWriter {
public:
  explicit StoreWriter(forms::PropertyBag& bag) : bag_(bag) {}

  template <class Field, class Default>
  void operator()(const char16_t* key, const Field& field, const Default& def) const {
    if constexpr (std::is_same_v<Default, NoDefault>) {
      static_assert(std::is_integral_v<Field>, "only numbers are stored without a default");
      bag_.WriteProperty(key, field, Field(~field)); // a default the value never equals
    } else if constexpr (std::is_same_v<Field, std::int16_t>) {
      bag_.WriteProperty(key, std::int32_t(field), std::int32_t(def));
    } else {
      bag_.WriteProperty(key, field, Field(def));
    }
  }

private:
  forms::PropertyBag& bag_;
};

} // namespace controls
