// Whole-number arithmetic of 64 bits that tells of a result beyond them instead of wrapping, and the
// error of a result that leaves the range of its type, which names the operation and the expression.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/ustring.h"

namespace zortf {

// a + b, a - b, a * b and -a; none where the result needs more than 64 bits.
inline std::optional<int64_t> CheckedAdd(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
  return r;
}
inline std::optional<int64_t> CheckedSub(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r)) return std::nullopt;
  return r;
}
inline std::optional<int64_t> CheckedMul(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
  return r;
}
inline std::optional<int64_t> CheckedNegate(int64_t a) { return CheckedSub(0, a); }

enum class TZoOverflow { Integer, FloatingPoint };

// Raises Exception "Integer overflow. <where>, expression <expr>" or "Floating point overflow. ...",
// where `where` names the operation as the other messages of the operators and functions do:
// `Operation "+"`, `Function "SUM"`.
[[noreturn]] void RaiseOverflow(TZoOverflow kind, StringView where, const String& expr);

}  // namespace zortf
