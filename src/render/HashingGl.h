// A Gl that draws nothing and keeps a hash of every call and its arguments instead, so a view can
// tell whether a paint now would draw what its last paint drew.
#pragma once

#include "render/Gl.h"

#include <cstdint>
#include <string_view>

namespace mervanto {

class HashingGl : public Gl {
public:
    std::uint64_t Value() const { return hash_; }
    // State the picture depends on that does not pass through the interface (camera, frame size).
    void Mix(std::string_view bytes);
    template <class T> void MixValue(const T& value) {
        Mix({reinterpret_cast<const char*>(&value), sizeof value});
    }

    void Begin(Prim kind) override;
    void End() override;
    void Vertex3f(float x, float y, float z) override;
    void Normal3f(float x, float y, float z) override;
    void Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
    void Color3f(float r, float g, float b) override;
    void InitNames() override;
    void PushName(int name) override;
    void LoadName(int name) override;
    void FrontFace(Winding w) override;
    void PolygonMode(PolyMode mode) override;
    void LineStipple(int factor, std::uint16_t pattern) override;
    void Enable(Cap cap) override;
    void Disable(Cap cap) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void LoadIdentity() override;
    void Translatef(float x, float y, float z) override;
    void Rotatef(float degrees, float x, float y, float z) override;
    void Scalef(float x, float y, float z) override;
    void ListBase(unsigned base) override;
    void CallLists(std::string_view text) override;
    void CallList(unsigned list) override;
    void NewList(unsigned list) override;
    void EndList() override;

private:
    // One tag per call, so calls with the same arguments still hash apart.
    void Call(std::uint8_t tag, std::initializer_list<float> args = {});

    std::uint64_t hash_ = 0xcbf29ce484222325ull; // FNV-1a, 64 bits
};

} // namespace mervanto
