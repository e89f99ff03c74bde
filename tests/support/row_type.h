// The number type of a row of the exchange table, by which the tests and the fuzzer pick the
// reader or the text checks for a field; the core picks them by overload and needs no such name.
#pragma once

#include <variant>

#include "core/field_exchange.h"

inline NumberType RowType(const FieldRow& row) {
  return std::holds_alternative<float EffectValues::*>(row.value) ? NumberType::Float
                                                                  : NumberType::UnsignedInteger;
}
