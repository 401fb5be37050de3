#pragma once
// Checked integer arithmetic: a value that does not fit its destination raises
// ERangeError, an arithmetic result that does not fit its operand type raises EIntOverflow.

#include "Exceptions.h"

#include <concepts>
#include <cstdint>
#include <utility>

// Stores v into To, or raises "Range check error".
template <std::integral To, std::integral From> To RangeChecked(From v) {
    if (!std::in_range<To>(v))
        throw ERangeError();
    return static_cast<To>(v);
}

// a + b in the type of the operands, or raises "Integer overflow".
template <std::integral T> T AddChecked(T a, T b) {
    T sum;
    if (__builtin_add_overflow(a, b, &sum))
        throw EIntOverflow();
    return sum;
}

template <std::integral T> T SubChecked(T a, T b) {
    T diff;
    if (__builtin_sub_overflow(a, b, &diff))
        throw EIntOverflow();
    return diff;
}
