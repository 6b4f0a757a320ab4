// The bits of one trivially copyable value read as another of the same size, as std::bit_cast
// does (which the browser build's standard library lacks).
#pragma once

#include <type_traits>

namespace stove {

template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

}  // namespace stove
