// Small helpers every layer shares: blank trimming, degrees and radians, and a 3-vector.
// Header-only, so the model, the files, the drawing and the windows use the one definition.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

namespace mervanto {

// Drops blanks and control characters (every byte up to ' ') from both ends.
inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}
inline std::string TrimmedCopy(std::string_view s) {
    return std::string(TrimBlanks(s));
}

// At most max bytes of the text, never ending inside a UTF-8 sequence.
inline std::string LimitedText(std::string_view s, std::size_t max) {
    if (s.size() <= max) return std::string(s);
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return std::string(s.substr(0, end));
}

// Angles are stored in degrees; the maths takes radians. T picks the precision of the result.
template <class T> constexpr T Radians(T degrees) {
    return degrees * (std::numbers::pi_v<T> / T(180));
}
template <class T> constexpr T Degrees(T radians) {
    return radians / (std::numbers::pi_v<T> / T(180));
}

struct Vec3 {
    float X = 0, Y = 0, Z = 0;
    // By axis number, for code that loops over the three axes.
    float operator[](int axis) const { return axis == 0 ? X : axis == 1 ? Y : Z; }
    float& operator[](int axis) { return axis == 0 ? X : axis == 1 ? Y : Z; }
    Vec3 operator+(const Vec3& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
    Vec3 operator-(const Vec3& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
    Vec3 operator*(float s) const { return {X * s, Y * s, Z * s}; }
    bool operator==(const Vec3&) const = default;
};
inline float Dot(const Vec3& a, const Vec3& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
inline float Length(const Vec3& v) {
    return std::sqrt(Dot(v, v));
}
// Unit length; a zero vector stays zero.
inline Vec3 Normalised(const Vec3& v) {
    const float len = Length(v);
    return v * (1.0f / (len == 0 ? 1.0f : len));
}

} // namespace mervanto
