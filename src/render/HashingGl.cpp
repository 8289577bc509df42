// FNV-1a over a tag byte per call and the bytes of its arguments.
#include "render/HashingGl.h"

#include <cstring>

namespace mervanto {

namespace {
constexpr std::uint64_t kPrime = 0x100000001b3ull;
}

// Each byte is XORed in before the multiplication, so the order of bytes counts. The cast to
// unsigned char keeps a byte above 127 from being sign-extended into the upper bits of the hash.
void HashingGl::Mix(std::string_view bytes) {
    for (const char c : bytes) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * kPrime;
}

// The tag goes in first, then the raw bytes of each float. Values are compared by their bits, so
// 0.0f and -0.0f hash apart although they are equal.
void HashingGl::Call(std::uint8_t tag, std::initializer_list<float> args) {
    hash_ = (hash_ ^ tag) * kPrime;
    for (const float a : args) MixValue(a);
}

void HashingGl::Begin(Prim kind) {
    Call(1, {float(kind)});
}
void HashingGl::End() {
    Call(2);
}
void HashingGl::Vertex3f(float x, float y, float z) {
    Call(3, {x, y, z});
}
void HashingGl::Normal3f(float x, float y, float z) {
    Call(4, {x, y, z});
}
void HashingGl::Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Call(5, {float(r), float(g), float(b)});
}
void HashingGl::Color3f(float r, float g, float b) {
    Call(6, {r, g, b});
}
void HashingGl::InitNames() {
    Call(7);
}
void HashingGl::PushName(int name) {
    Call(8);
    // The name is mixed in as an int because a float cannot hold every int: 16777217 would round
    // to 16777216 and the two would hash alike.
    MixValue(name);
}
void HashingGl::LoadName(int name) {
    Call(9);
    MixValue(name);
}
void HashingGl::FrontFace(Winding w) {
    Call(10, {float(w)});
}
void HashingGl::PolygonMode(PolyMode mode) {
    Call(11, {float(mode)});
}
void HashingGl::LineStipple(int factor, std::uint16_t pattern) {
    Call(12, {float(factor), float(pattern)});
}
void HashingGl::Enable(Cap cap) {
    Call(13, {float(cap)});
}
void HashingGl::Disable(Cap cap) {
    Call(14, {float(cap)});
}
void HashingGl::PushMatrix() {
    Call(15);
}
void HashingGl::PopMatrix() {
    Call(16);
}
void HashingGl::LoadIdentity() {
    Call(17);
}
void HashingGl::Translatef(float x, float y, float z) {
    Call(18, {x, y, z});
}
void HashingGl::Rotatef(float degrees, float x, float y, float z) {
    Call(19, {degrees, x, y, z});
}
void HashingGl::Scalef(float x, float y, float z) {
    Call(20, {x, y, z});
}
void HashingGl::ListBase(unsigned base) {
    Call(21);
    MixValue(base);
}
void HashingGl::CallLists(std::string_view text) {
    Call(22);
    // The length goes in before the text to mark where it ends. Without it, the text "A" followed
    // by End (tag 2) would feed the same bytes as the text "A\x02".
    MixValue(text.size());
    Mix(text);
}
void HashingGl::CallList(unsigned list) {
    Call(23);
    MixValue(list);
}
void HashingGl::NewList(unsigned list) {
    Call(24);
    MixValue(list);
}
void HashingGl::EndList() {
    Call(25);
}

} // namespace mervanto
