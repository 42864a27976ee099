// The 73 typed record-field accessors. Each is a callable object named as
// the library names its entry (QBFI1, QBFRA2, QBFX52, ...) whose parameter
// list is derived from the entry tables of access.h:
//
//   QBFxx(JXXX, IDTAB, IAREC, <field group>..., <element lengths>...)
//
// with, per field in entry order,
//   I   int IDFLD, int32_t& VALUE
//   R   int IDFLD, float& VALUE
//   D   int IDFLD, double& VALUE
//   I[] int IDFLD, std::span<int32_t> ARRAY, int NDIM, int& NVAL   (R[], D[] alike)
//   C   int IDFLD, std::span<char> TEXT, int& NCHAR   (the text's length is its size)
//   C[] int IDFLD, std::span<char> ARRAY, int NDIM, int& NVAL, int& NCHAR
// and last one int element length for each C[] field, in field order.
// JXXX is JGET to read the fields and JPUT to write them. An accessor only
// arranges its arguments; the engine QBXXXX checks and moves the values.
#pragma once

#include <cstdint>
#include <span>
#include <tuple>
#include <utility>

#include "qb/src/access.h"

namespace korvel {
namespace access_detail {

template <typename... T>
struct List {};

template <typename... L>
struct Join;
template <>
struct Join<> {
  using type = List<>;
};
template <typename... A>
struct Join<List<A...>> {
  using type = List<A...>;
};
template <typename... A, typename... B, typename... R>
struct Join<List<A...>, List<B...>, R...> {
  using type = typename Join<List<A..., B...>, R...>::type;
};

template <int C>
struct Group;
template <>
struct Group<kClassI> {
  using type = List<int, int32_t&>;
};
template <>
struct Group<kClassR> {
  using type = List<int, float&>;
};
template <>
struct Group<kClassD> {
  using type = List<int, double&>;
};
template <>
struct Group<kClassIA> {
  using type = List<int, std::span<int32_t>, int, int&>;
};
template <>
struct Group<kClassRA> {
  using type = List<int, std::span<float>, int, int&>;
};
template <>
struct Group<kClassDA> {
  using type = List<int, std::span<double>, int, int&>;
};
template <>
struct Group<kClassC> {
  using type = List<int, std::span<char>, int&>;
};
template <>
struct Group<kClassCA> {
  using type = List<int, std::span<char>, int, int&, int&>;
};

template <int C>
constexpr int GroupSize() {
  switch (C) {
    case kClassI:
    case kClassR:
    case kClassD: return 2;
    case kClassC: return 3;
    case kClassCA: return 5;
    default: return 4;
  }
}

template <int E, int I>
struct PositionGroup {
  using type = typename Group<PositionClass(E, I)>::type;
};

template <int E>
constexpr int ElementLengths() {
  int n = 0;
  for (int i = 1; i <= EntryFieldCount(E); ++i) n += PositionClass(E, i) == kClassCA ? 1 : 0;
  return n;
}

template <int N>
struct Ints {
  using type = typename Join<List<int>, typename Ints<N - 1>::type>::type;
};
template <>
struct Ints<0> {
  using type = List<>;
};

template <int E, typename Seq>
struct ParamsOf;
template <int E, int... I>
struct ParamsOf<E, std::integer_sequence<int, I...>> {
  using type = typename Join<typename PositionGroup<E, I + 1>::type..., typename Ints<ElementLengths<E>()>::type>::type;
};
template <int E>
using Params = typename ParamsOf<E, std::make_integer_sequence<int, EntryFieldCount(E)>>::type;

// Index in the flat argument list of the first argument of field position i.
template <int E>
constexpr int FirstArgument(int i) {
  int at = 0;
  for (int k = 1; k < i; ++k) {
    switch (PositionClass(E, k)) {
      case kClassI:
      case kClassR:
      case kClassD: at += 2; break;
      case kClassC: at += 3; break;
      case kClassCA: at += 5; break;
      default: at += 4; break;
    }
  }
  return at;
}
template <int E>
constexpr int FlatFieldArguments() {
  return FirstArgument<E>(EntryFieldCount(E) + 1);
}
// Rank of position i among the entry's C[] fields, from 0.
template <int E>
constexpr int TextArrayRank(int i) {
  int r = 0;
  for (int k = 1; k < i; ++k) r += PositionClass(E, k) == kClassCA ? 1 : 0;
  return r;
}

template <int E, int I, typename Tuple>
void Place(const Tuple& t, std::array<int, 6>& fields, ValueSlots& s) {
  constexpr int a = FirstArgument<E>(I);
  constexpr int k = PositionSlot(E, I) - 1;
  constexpr int c = PositionClass(E, I);
  fields[I - 1] = std::get<a>(t);
  if constexpr (c == kClassI) {
    s.i[k] = &std::get<a + 1>(t);
  } else if constexpr (c == kClassR) {
    s.r[k] = &std::get<a + 1>(t);
  } else if constexpr (c == kClassD) {
    s.d[k] = &std::get<a + 1>(t);
  } else if constexpr (c == kClassIA) {
    s.ia[k] = {std::get<a + 1>(t).data(), std::get<a + 2>(t), &std::get<a + 3>(t)};
  } else if constexpr (c == kClassRA) {
    s.ra[k] = {std::get<a + 1>(t).data(), std::get<a + 2>(t), &std::get<a + 3>(t)};
  } else if constexpr (c == kClassDA) {
    s.da[k] = {std::get<a + 1>(t).data(), std::get<a + 2>(t), &std::get<a + 3>(t)};
  } else if constexpr (c == kClassC) {
    const std::span<char> text = std::get<a + 1>(t);
    s.c[k] = {text.data(), static_cast<int>(text.size()), &std::get<a + 2>(t)};
  } else if constexpr (c == kClassCA) {
    constexpr int len = FlatFieldArguments<E>() + TextArrayRank<E>(I);
    s.ca[k] = {std::get<a + 1>(t).data(), std::get<a + 2>(t), &std::get<a + 3>(t), &std::get<a + 4>(t),
               std::get<len>(t)};
  }
}

template <int E, typename Tuple, int... I>
void PlaceAll(const Tuple& t, std::array<int, 6>& fields, ValueSlots& s, std::integer_sequence<int, I...>) {
  (Place<E, I + 1>(t, fields, s), ...);
}

template <int E, typename L = Params<E>>
struct Accessor;
template <int E, typename... P>
struct Accessor<E, List<P...>> {
  static constexpr int kEntry = E;
  void operator()(int JXXX, int IDTAB, int IAREC, P... args) const {
    const std::tuple<P...> t(args...);
    std::array<int, 6> fields{JNONE, JNONE, JNONE, JNONE, JNONE, JNONE};
    ValueSlots slots;
    PlaceAll<E>(t, fields, slots, std::make_integer_sequence<int, EntryFieldCount(E)>{});
    QBXXXX(E, JXXX, IDTAB, IAREC, fields, slots);
  }
};

}  // namespace access_detail

#define KORVEL_ACCESSOR(name, entry) inline constexpr access_detail::Accessor<entry> name{};
#include "qb/src/accessors.def"
#undef KORVEL_ACCESSOR

}  // namespace korvel
