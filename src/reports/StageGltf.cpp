// The glTF is built from one recorded 3D pass: each primitive goes to the node of its pick name
// (a prop's number, else the bay), its triangles and lines grouped by colour, each colour one
// material. Positions are relative to the node's place, which is the prop's reference point, so a
// tool reading the file finds each prop where the stage file puts it.
#include "reports/StageGltf.h"

#include "app/StageChecks.h"
#include "app/ViewScene.h"
#include "model/Kit.h"
#include "persist/AtomicFile.h"
#include "render/Glyphs.h"
#include "render/RecordingGl.h"
#include "render/SceneRenderer.h"
#include "reports/ShooterViews.h"

#include <fstream> // the header uses it without including it

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>

namespace mervanto {

namespace {

constexpr float kMetresPerUnit = 0.01f; // drawings are in centimetres

// Points go into the buffers as they lie in memory: three floats each.
static_assert(sizeof(Vec3) == 3 * sizeof(float) && std::is_standard_layout_v<Vec3>);

// What one node holds, by colour, and the texts the 3D view writes on it (target numbers).
struct NodeGeometry {
    std::map<std::array<int, 3>, std::vector<Vec3>> Triangles, Lines, Points;
    tinygltf::Value::Array Texts;
};

std::array<int, 3> ColourKey(const Rgb& c) {
    return {static_cast<int>(std::lround(c.R * 255)), static_cast<int>(std::lround(c.G * 255)),
            static_cast<int>(std::lround(c.B * 255))};
}

// A colour key as "#rrggbb": a material's name, a text's colour.
std::string HexColour(const std::array<int, 3>& c) {
    char name[32]; // room for any int, though a key is three bytes
    std::snprintf(name, sizeof name, "#%02x%02x%02x", c[0], c[1], c[2]);
    return name;
}

void AddPrimitive(const RecordedPrimitive& p, const Vec3& origin, NodeGeometry& node) {
    const auto& v = p.Vertices;
    const std::size_t n = v.size();
    auto at = [&](std::size_t i) {
        return Vec3{(v[i].X - origin.X) * kMetresPerUnit, (v[i].Y - origin.Y) * kMetresPerUnit,
                    (v[i].Z - origin.Z) * kMetresPerUnit};
    };
    auto tri = [&](std::size_t a, std::size_t b, std::size_t c) {
        auto& list = node.Triangles[ColourKey(v[a].Colour)];
        list.push_back(at(a));
        list.push_back(at(b));
        list.push_back(at(c));
    };
    auto line = [&](std::size_t a, std::size_t b) {
        auto& list = node.Lines[ColourKey(v[a].Colour)];
        list.push_back(at(a));
        list.push_back(at(b));
    };
    switch (p.Kind) {
    case Prim::Triangles:
        for (std::size_t i = 0; i + 2 < n; i += 3) tri(i, i + 1, i + 2);
        break;
    case Prim::TriangleStrip:
        for (std::size_t i = 0; i + 2 < n; ++i) (i % 2 == 0) ? tri(i, i + 1, i + 2) : tri(i + 1, i, i + 2);
        break;
    case Prim::TriangleFan:
    case Prim::Polygon:
        for (std::size_t i = 1; i + 1 < n; ++i) tri(0, i, i + 1);
        break;
    case Prim::Quads:
        for (std::size_t i = 0; i + 3 < n; i += 4) {
            tri(i, i + 1, i + 2);
            tri(i, i + 2, i + 3);
        }
        break;
    case Prim::Lines:
        for (std::size_t i = 0; i + 1 < n; i += 2) line(i, i + 1);
        break;
    case Prim::LineStrip:
    case Prim::LineLoop:
        for (std::size_t i = 0; i + 1 < n; ++i) line(i, i + 1);
        if (p.Kind == Prim::LineLoop && n > 2) line(n - 1, 0);
        break;
    case Prim::Points:
        for (std::size_t i = 0; i < n; ++i) node.Points[ColourKey(v[i].Colour)].push_back(at(i));
        break;
    }
}

// Appends floats to the one buffer, as an accessor of VEC3; returns its index.
int AddVec3Accessor(tinygltf::Model& model, const std::vector<Vec3>& points, bool withBounds, int target) {
    std::vector<unsigned char>& data = model.buffers[0].data;
    const std::size_t offset = data.size();
    data.resize(offset + points.size() * sizeof(Vec3));
    std::memcpy(data.data() + offset, points.data(), points.size() * sizeof(Vec3));
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = points.size() * sizeof(Vec3);
    view.target = target;
    model.bufferViews.push_back(view);
    tinygltf::Accessor acc;
    acc.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    acc.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    acc.count = points.size();
    acc.type = TINYGLTF_TYPE_VEC3;
    if (withBounds) {
        Vec3 lo = points[0], hi = points[0];
        for (const Vec3& q : points)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], q[k]);
                hi[k] = std::max(hi[k], q[k]);
            }
        acc.minValues = {lo.X, lo.Y, lo.Z};
        acc.maxValues = {hi.X, hi.Y, hi.Z};
    }
    model.accessors.push_back(acc);
    return static_cast<int>(model.accessors.size()) - 1;
}

// The flat normal of each triangle at its three corners.
std::vector<Vec3> FlatNormals(const std::vector<Vec3>& corners) {
    std::vector<Vec3> normals(corners.size(), Vec3{0, 1, 0});
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const Vec3 &a = corners[i], &b = corners[i + 1], &c = corners[i + 2];
        Vec3 n = Cross(b - a, c - a);
        const float len = Length(n);
        if (len > 1e-12f)
            n = {n.X / len, n.Y / len, n.Z / len};
        else
            n = {0, 1, 0};
        normals[i] = normals[i + 1] = normals[i + 2] = n;
    }
    return normals;
}

class Materials {
public:
    explicit Materials(tinygltf::Model& model) : model_(model) {}
    int Of(const std::array<int, 3>& colour) {
        const auto found = index_.find(colour);
        if (found != index_.end()) return found->second;
        tinygltf::Material m;
        m.name = HexColour(colour);
        m.pbrMetallicRoughness.baseColorFactor = {colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0,
                                                  1.0};
        m.pbrMetallicRoughness.metallicFactor = 0;
        m.pbrMetallicRoughness.roughnessFactor = 1;
        // The drawing's faces wind both ways and the views show most from either side.
        m.doubleSided = true;
        model_.materials.push_back(m);
        return index_[colour] = static_cast<int>(model_.materials.size()) - 1;
    }

private:
    tinygltf::Model& model_;
    std::map<std::array<int, 3>, int> index_;
};

// The node's mesh, or -1 when it draws nothing.
int AddMesh(tinygltf::Model& model, Materials& materials, const NodeGeometry& geometry,
            const std::string& name) {
    tinygltf::Mesh mesh;
    mesh.name = name;
    for (const auto& [colour, corners] : geometry.Triangles) {
        if (corners.empty()) continue;
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        prim.attributes["POSITION"] = AddVec3Accessor(model, corners, true, TINYGLTF_TARGET_ARRAY_BUFFER);
        prim.attributes["NORMAL"] =
            AddVec3Accessor(model, FlatNormals(corners), false, TINYGLTF_TARGET_ARRAY_BUFFER);
        prim.material = materials.Of(colour);
        mesh.primitives.push_back(prim);
    }
    for (const auto* kind : {&geometry.Lines, &geometry.Points})
        for (const auto& [colour, ends] : *kind) {
            if (ends.empty()) continue;
            tinygltf::Primitive prim;
            prim.mode = kind == &geometry.Lines ? TINYGLTF_MODE_LINE : TINYGLTF_MODE_POINTS;
            prim.attributes["POSITION"] = AddVec3Accessor(model, ends, true, TINYGLTF_TARGET_ARRAY_BUFFER);
            prim.material = materials.Of(colour);
            mesh.primitives.push_back(prim);
        }
    if (mesh.primitives.empty()) return -1;
    model.meshes.push_back(mesh);
    return static_cast<int>(model.meshes.size()) - 1;
}

tinygltf::Value Text(const std::string& s) {
    return tinygltf::Value(s);
}

tinygltf::Value Triple(const Vec3& v) {
    return tinygltf::Value(tinygltf::Value::Array{tinygltf::Value(double(v.X)), tinygltf::Value(double(v.Y)),
                                                  tinygltf::Value(double(v.Z))});
}

// The characters of a text the view font draws (the others show nothing in the 3D view either).
std::string DrawnCharacters(std::string_view text) {
    std::string shown;
    for (const char c : text)
        if (c >= 32 && c <= 126) shown += c;
    return shown;
}

// A text as the viewer lays it out again: where its base line starts, one em along the base line
// and one em up (metres, in the node's frame), how many ems it runs, and its colour.
tinygltf::Value TextExtra(const std::string& text, const RecordedText& t, const Vec3& origin) {
    return tinygltf::Value(tinygltf::Value::Object{{"text", Text(text)},
                                                   {"at", Triple((t.Origin - origin) * kMetresPerUnit)},
                                                   {"across", Triple(t.XAxis * kMetresPerUnit)},
                                                   {"up", Triple(t.YAxis * kMetresPerUnit)},
                                                   {"ems", tinygltf::Value(TextAdvance(text))},
                                                   {"colour", Text(HexColour(ColourKey(t.Colour)))}});
}

// The stage's drawing state for one recording, put back when it ends.
class StageShownAsIs {
public:
    StageShownAsIs(Workspace& ws, int stageSlot) : ws_(ws), current_(ws.Match.CurrentStage) {
        ws.Match.CurrentStage = stageSlot;
        Stage& st = ws.Match.Stages[stageSlot];
        wire_ = st.View.WireFrame;
        selection_ = st.View.SelectionActive;
        lead_ = st.SelectedProp;
        st.View.WireFrame = 0; // a model has faces
        // and no selection colour or the arcs round selected steel
        st.View.SelectionActive = 0;
        st.SelectedProp = -1;
        for (int slot = 0; slot < kPropSlots; ++slot) {
            selected_[slot] = st.Props[slot].Selected;
            st.Props[slot].Selected = 0;
        }
    }
    ~StageShownAsIs() {
        Stage& st = ws_.Match.Current();
        st.View.WireFrame = wire_;
        st.View.SelectionActive = selection_;
        st.SelectedProp = lead_;
        for (int slot = 0; slot < kPropSlots; ++slot) st.Props[slot].Selected = selected_[slot];
        ws_.Match.CurrentStage = current_;
    }
    StageShownAsIs(const StageShownAsIs&) = delete;
    StageShownAsIs& operator=(const StageShownAsIs&) = delete;

private:
    Workspace& ws_;
    int current_;
    std::uint8_t wire_ = 0, selection_ = 0;
    std::int32_t lead_ = -1;
    std::array<std::uint8_t, kPropSlots> selected_{};
};

// The 3D pass of the current stage into gl, with caches of its own so the views' stay as they were.
void RecordScene(const Workspace& ws, RecordingGl& gl) {
    Scene scene = SceneOf(ws);
    scene.Options.Monochrome = false;
    scene.Options.ShootMode = false;
    scene.Options.Cursor = false;
    auto caches = std::make_unique<SceneCaches>();
    caches->RealFontListBase = ws.Caches.RealFontListBase;
    *caches->Walls = *ws.Caches.Walls;
    caches->Soil = ws.Caches.Soil;
    const int rangeIndex = ws.Match.Current().RangeIndex;
    if (ws.Match.StageReady && rangeIndex >= 0 && rangeIndex < kRangeSlots) {
        Range range = ws.Ranges.Main[rangeIndex];
        bool stale = true;
        const ViewPoint& view = ws.Match.Current().View;
        PrepareRangeGeometry(caches->Geometry, range, scene.Options.Imperial ? kImperialStep : kMetricStep,
                             stale, false, {view.WalkX, view.EyeHeight, view.WalkZ});
    }
    const SceneRenderer renderer(ws.Catalogue);
    gl.InitNames();
    gl.PushName(0);
    renderer.DrawScene(gl, scene, *caches);
}

bool ValidType(const Workspace& ws, const Prop& p) {
    return p.TypeIndex >= 0 && p.TypeIndex < ws.Catalogue.Count;
}

} // namespace

std::string PropNodeName(const Workspace& ws, int stageSlot, int slot) {
    const Prop& p = ws.Match.Stages[stageSlot].Props[slot];
    const std::string type = ValidType(ws, p) ? ws.Catalogue.Types[p.TypeIndex].Name : p.ObjectName;
    if (p.Scored && p.On > 0) {
        const std::string shortName =
            ValidType(ws, p) ? ws.Catalogue.Types[p.TypeIndex].ShortName : p.ObjectShortName;
        return shortName + std::to_string(p.On) + " " + type;
    }
    return type + " " + std::to_string(slot + 1);
}

std::vector<ShooterCamera> ShooterCameras(const Workspace& ws, int stageSlot) {
    const std::vector<ShooterPosition> positions = ShooterPositions(ws, stageSlot);
    // A wide picture keeps most positions to one view; a split one looks at the middle of its groups.
    const std::vector<ShooterView> views = PlanShooterViews(ws, stageSlot, positions, 2.0);
    std::vector<ShooterCamera> cameras;
    for (const ShooterPosition& pos : positions) {
        ShooterCamera c;
        c.Box = pos.Box;
        c.Position = pos.Number;
        c.Eye = {pos.Eye.X * kMetresPerUnit, pos.Eye.Y * kMetresPerUnit, -pos.Eye.Z * kMetresPerUnit};
        double sinSum = 0, cosSum = 0, tilt = 0;
        int n = 0;
        for (const ShooterView& v : views)
            if (v.Position == pos.Number) {
                sinSum += std::sin(Radians<double>(v.View.WalkHeading));
                cosSum += std::cos(Radians<double>(v.View.WalkHeading));
                tilt += v.View.WalkTilt;
                ++n;
            }
        if (n > 0) {
            c.Heading = float(std::atan2(sinSum, cosSum) * 180 / std::numbers::pi);
            c.Tilt = float(tilt / n);
        }
        cameras.push_back(c);
    }
    return cameras;
}

bool WriteStageGltf(std::ostream& out, Workspace& ws, int stageSlot) {
    RecordingGl gl;
    {
        const StageShownAsIs shown(ws, stageSlot);
        RecordScene(ws, gl);
    }
    const Stage& st = ws.Match.Stages[stageSlot];
    std::map<int, NodeGeometry> byName;
    // A prop's drawing goes to its node, relative to its place; the rest to the bay's.
    const auto nodeOf = [&](int name) {
        const int slot = name - 1;
        const bool prop = slot >= 0 && slot < kPropSlots && st.Props[slot].InUse;
        const Vec3 origin =
            prop ? Vec3{st.Props[slot].X, st.Props[slot].Y, -st.Props[slot].Z} : Vec3{0, 0, 0};
        return std::pair<NodeGeometry&, Vec3>(byName[prop ? name : 0], origin);
    };
    for (const RecordedPrimitive& p : gl.Primitives) {
        const auto [node, origin] = nodeOf(p.Name);
        AddPrimitive(p, origin, node);
    }
    for (const RecordedText& t : gl.Texts) {
        const std::string text = DrawnCharacters(t.Text);
        if (text.empty()) continue;
        const auto [node, origin] = nodeOf(t.Name);
        node.Texts.push_back(TextExtra(text, t, origin));
    }

    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Mervanto";
    model.buffers.resize(1);
    Materials materials(model);
    tinygltf::Scene scene;
    scene.name = st.StageName;

    const std::vector<ShooterCamera> cameras = ShooterCameras(ws, stageSlot);
    auto addNode = [&](tinygltf::Node node) {
        model.nodes.push_back(std::move(node));
        scene.nodes.push_back(static_cast<int>(model.nodes.size()) - 1);
    };
    {
        tinygltf::Node bay;
        bay.name = st.RangeName.empty() ? std::string("Bay") : "Bay " + st.RangeName;
        bay.mesh = AddMesh(model, materials, byName[0], bay.name);
        tinygltf::Value::Object extras{{"type", Text("Bay")}, {"label", Text(bay.name)}};
        if (!byName[0].Texts.empty()) extras["texts"] = tinygltf::Value(byName[0].Texts);
        bay.extras = tinygltf::Value(extras);
        addNode(bay);
    }
    for (int slot = 0; slot < st.PropScanEnd(); ++slot) {
        const Prop& p = st.Props[slot];
        if (!p.InUse) continue;
        tinygltf::Node node;
        node.name = PropNodeName(ws, stageSlot, slot);
        const auto found = byName.find(slot + 1);
        if (found != byName.end()) node.mesh = AddMesh(model, materials, found->second, node.name);
        const bool hasTexts = found != byName.end() && !found->second.Texts.empty();
        node.translation = {p.X * kMetresPerUnit, p.Y * kMetresPerUnit, -p.Z * kMetresPerUnit};
        tinygltf::Value::Object extras{
            {"label", Text(node.name)},
            {"type", Text(ValidType(ws, p) ? ws.Catalogue.Types[p.TypeIndex].Name : p.ObjectName)},
            {"number", tinygltf::Value(slot + 1)}};
        if (hasTexts) extras["texts"] = tinygltf::Value(found->second.Texts);
        for (const ShooterCamera& c : cameras)
            if (c.Box == slot) {
                extras["shooterEye"] = tinygltf::Value(
                    tinygltf::Value::Array{tinygltf::Value(double(c.Eye.X)), tinygltf::Value(double(c.Eye.Y)),
                                           tinygltf::Value(double(c.Eye.Z))});
                extras["shooterHeading"] = tinygltf::Value(double(c.Heading));
                extras["shooterTilt"] = tinygltf::Value(double(c.Tilt));
                extras["shooterPosition"] = tinygltf::Value(c.Position);
            }
        node.extras = tinygltf::Value(extras);
        addNode(node);
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    model.buffers[0].name = "geometry";
    if (model.buffers[0].data.empty()) model.buffers.clear();

    tinygltf::TinyGLTF writer;
    return writer.WriteGltfSceneToStream(&model, out, false, true) && out.good();
}

FileOutcome ExportStageGltf(Workspace& ws, Prompter& prompter) {
    if (!ws.Match.StageReady) {
        prompter.Warning("No Stage / Range loaded");
        return FileOutcome::Cancelled;
    }
    FileDialogRequest request;
    request.Save = true;
    request.Title = "Export Stage 3D (glTF)";
    request.Filter = "glTF Binary Files (*.glb)|*.glb|All Files (*.*)|*.*";
    request.DefaultExtension = "glb";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    std::string name = ws.Match.Current().StageName;
    std::replace(name.begin(), name.end(), '/', '-');
    request.ProposedName = (name.empty() ? std::string("Stage") : name) + ".glb";
    request.ConfirmOverwrite = true;
    if (!prompter.ChooseFile(request)) return FileOutcome::Cancelled;
    const std::string& path = request.ChosenPath;
    const int slot = ws.Match.CurrentStage;
    const auto write = [&](std::ostream& out) {
        if (!WriteStageGltf(out, ws, slot)) out.setstate(std::ios::failbit);
    };
    if (const WriteResult written = WriteFileSafely(path, write); written != WriteOutcome::Written) {
        prompter.Warning(SaveFailureText(path, written));
        return FileOutcome::Failed;
    }
    return FileOutcome::Done;
}

} // namespace mervanto
