// Conversion of one stored value to a reader's destination type, and the
// dispatch over the eleven numeric source types a reader accepts.
#ifndef GAMEDATA_READERS_CONVERT_H
#define GAMEDATA_READERS_CONVERT_H

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "kzm-property.h"

namespace gamedata_readers {

// Floating values truncate toward zero; outside the destination's range they
// give the nearer bound, NaN gives 0.
template <typename T, typename S>
T float_to_integer(S value) {
  if (std::isnan(value)) return 0;
  S truncated = std::trunc(value);
  if (truncated <= (S)std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  // The bound as S may round up past the largest T; compare with >=.
  if (truncated >= (S)std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  return (T)truncated;
}

// Integers keep the low bits of their two's-complement value, extended by
// their own signedness; a bool source is its stored byte.
template <typename T, typename S>
T convert_value(S value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value != 0;
  } else if constexpr (std::is_floating_point_v<T>) {
    return (T)value;
  } else if constexpr (std::is_floating_point_v<S>) {
    return float_to_integer<T>(value);
  } else {
    return (T)value;
  }
}

// Calls fn(S{}) with the C++ type of a numeric source type code; false for
// any other code. Bool nodes hold one byte, taken as unsigned.
template <typename Fn>
bool with_source_type(uint32_t code, Fn &&fn) {
  switch (code) {
    case PROP_TYPE_S8: fn(int8_t{}); return true;
    case PROP_TYPE_U8: fn(uint8_t{}); return true;
    case PROP_TYPE_S16: fn(int16_t{}); return true;
    case PROP_TYPE_U16: fn(uint16_t{}); return true;
    case PROP_TYPE_S32: fn(int32_t{}); return true;
    case PROP_TYPE_U32: fn(uint32_t{}); return true;
    case PROP_TYPE_S64: fn(int64_t{}); return true;
    case PROP_TYPE_U64: fn(uint64_t{}); return true;
    case PROP_TYPE_FLOAT: fn(float{}); return true;
    case PROP_TYPE_DOUBLE: fn(double{}); return true;
    case PROP_TYPE_BOOL: fn(uint8_t{}); return true;
    default: return false;
  }
}

}  // namespace gamedata_readers

#endif
