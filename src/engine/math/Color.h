/*
 * A four-channel float colour with componentwise arithmetic; nothing clamps the channels until
 * ToRgba8 packs them into bytes, so sums and products may leave 0..1 on the way.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Linear 0..1 channels, like the engine the game was written for.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    // Dividing by 255 maps the byte 255 to exactly 1.
    static constexpr Color FromBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nothing for anything else.
    static std::optional<Color> FromHex(std::string_view hex);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too; to dim a colour and keep its opacity, follow with WithAlpha.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Compares the floats exactly, so colours that went through arithmetic may differ though they
    // look the same.
    constexpr bool operator==(const Color&) const = default;

    // t is not clamped, so values outside 0..1 extrapolate. A channel going from 0.2 to 0.6 at t =
    // 0.5 gives 0.2 + 0.4 * 0.5 = 0.4.
    static constexpr Color Lerp(Color x, Color y, float t) { return x + (y + x * -1.0f) * t; }
    std::uint32_t ToRgba8() const;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

} // namespace engine
