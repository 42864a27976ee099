// The numeric constants the computations share, named once with the digits
// the code has always written them with. Single-precision results depend on
// the exact float each literal gives, so every name keeps its literal; where
// files spelled a constant with other digits, a static_assert below shows
// that both spellings give the same bits, and those files use the name.
#pragma once

#include <bit>
#include <cstdint>
#include <numbers>

namespace korvel {

// Single precision, as computations in REAL use them.
inline constexpr float kSinglePi = 3.1415927f;
inline constexpr float kSingleTwoPi = 6.2831855f;
inline constexpr float kSingleHalfPi = 1.5707964f;
// 180/pi as stored: one unit in the last place below 180/pi rounded to
// single precision (57.2957802).
inline constexpr float kSingleDegreesPerRadian = 57.295776f;
inline constexpr float kSingleRadiansPerDegree = 0.017453292f;
// The spacing of floats at 1, 2^-23.
inline constexpr float kSingleEpsilon = 1.1920929e-7f;

// Double precision.
inline constexpr double kDoublePi = 3.14159265358979323846;
// Pi to 14 decimals, as the drivers' angle conversions have always written
// it: seven units in the last place below kDoublePi, so a name of its own.
inline constexpr double kDoublePi14 = 3.14159265358979;

namespace constants_detail {
constexpr std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
constexpr std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }
}  // namespace constants_detail

// The other spellings found in the code give the same bits.
static_assert(constants_detail::Bits(kSinglePi) == constants_detail::Bits(std::numbers::pi_v<float>));
static_assert(constants_detail::Bits(kSinglePi) == constants_detail::Bits(3.14159265f));
static_assert(constants_detail::Bits(kSingleTwoPi) == constants_detail::Bits(6.28318548f));
static_assert(constants_detail::Bits(kSingleTwoPi) == constants_detail::Bits(2.0f * kSinglePi));
static_assert(constants_detail::Bits(kSingleTwoPi) == constants_detail::Bits(6.2831853f));
static_assert(constants_detail::Bits(kSingleDegreesPerRadian) == constants_detail::Bits(57.2957764f));
static_assert(constants_detail::Bits(kSingleDegreesPerRadian) == constants_detail::Bits(57.2957763671875f));
static_assert(constants_detail::Bits(kSingleDegreesPerRadian) !=
                  constants_detail::Bits(static_cast<float>(180.0 / kDoublePi)),
              "the stored factor is not the rounded 180/pi");
static_assert(constants_detail::Bits(kSingleRadiansPerDegree) == constants_detail::Bits(0.0174532924f));
static_assert(constants_detail::Bits(kSingleRadiansPerDegree) == constants_detail::Bits(kSinglePi / 180.0f));
static_assert(constants_detail::Bits(kSingleRadiansPerDegree) == constants_detail::Bits(0.7853982f / 45.0f));
static_assert(constants_detail::Bits(3.0f * kSingleHalfPi) == constants_detail::Bits(4.712389f));
static_assert(constants_detail::Bits(kSingleEpsilon) == constants_detail::Bits(1.1920929e-07f));
static_assert(kSingleEpsilon == 0x1p-23f);
static_assert(constants_detail::Bits(kDoublePi) == constants_detail::Bits(3.141592653589793));
static_assert(constants_detail::Bits(kDoublePi) == constants_detail::Bits(3.14159265358979323846264338327950));
static_assert(constants_detail::Bits(kDoublePi) == constants_detail::Bits(std::numbers::pi));
static_assert(constants_detail::Bits(kDoublePi14) != constants_detail::Bits(kDoublePi),
              "pi to 14 decimals is not the rounded pi");

}  // namespace korvel
