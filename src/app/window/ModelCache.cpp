/*
 * Turns .glb files into Model objects and keeps one result per id, failures included. A load
 * flattens the node tree, then reads materials, parts and clips, and finally measures the wheels.
 * The vector node_of_gltf, filled during the tree walk, translates the file's node numbers into
 * the model's, with -1 for nodes left out. Later, pose() lays sampled tracks over the rest poses
 * and yields one matrix per node, turning the wheels only if rolls_on_wheels() accepts the
 * unturned pose. Loading problems travel up as false or null with a text in error.
 */
#include "app/window/ModelCache.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "app/window/AssetName.h"
#include "platform/core/Log.h"

namespace frontend {

namespace {

using platform::TrackInterpolation;
using platform::TrackKeys;
using platform::TransformTrack;

// Bounds the model's node count, and with it the size of each pose.
constexpr size_t kMaxNodes = 4096;
// Shared by all models, so a part's key is unique in the process and does not repeat when another
// model is loaded. The counter is not atomic, so loads must not run at the same time.
uint64_t g_next_part_key = 1;

/// Reads a float accessor of `comps` components per element; false when it does not fit its
/// buffer (a damaged file must not read past its data).
bool read_floats(const tinygltf::Model& m, int index, int comps, std::vector<float>& out, std::string& error) {
    // The comma form stores the message and then returns false; this file uses it for most
    // failures.
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return error = "an accessor is missing", false;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || tinygltf::GetNumComponentsInType(a.type) != comps)
        return error = "accessor " + std::to_string(index) + " is not float x" + std::to_string(comps), false;
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return error = "accessor " + std::to_string(index) + " has no buffer view", false;
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) return error = "a buffer is missing", false;
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    const size_t elem = sizeof(float) * static_cast<size_t>(comps);
    // A stride of 0 in glTF means the elements are packed with no gap.
    const size_t stride = v.byteStride ? v.byteStride : elem;
    const size_t start = v.byteOffset + a.byteOffset;
    if (a.count == 0) return out.clear(), true;
    // The last element needs only its own bytes, not a full stride. Three vec3 values with stride
    // 16 end at 16 * 2 + 12 = 44 bytes after the start, not 48. The empty accessor has to leave
    // before this, as count - 1 would wrap around.
    const size_t end = start + stride * (a.count - 1) + elem;
    if (stride < elem || end > data.size() || end > v.byteOffset + v.byteLength)
        return error = "accessor " + std::to_string(index) + " runs past its buffer", false;
    out.resize(a.count * static_cast<size_t>(comps));
    // Copied byte by byte because the data may be interleaved and need not be aligned for a float.
    for (size_t i = 0; i < a.count; ++i) std::memcpy(&out[i * static_cast<size_t>(comps)], &data[start + i * stride], elem);
    // One NaN or infinity would spread into bounds, normals and matrices, so it fails the whole
    // read.
    for (float f : out)
        if (!std::isfinite(f)) return error = "accessor " + std::to_string(index) + " holds a non-number", false;
    return true;
}

// Widens 8, 16 or 32 bit indices to 32 bits. They are read as packed, and each one is checked
// against vertex_count, so later code such as flat_normals() can index positions without a check
// of its own.
bool read_indices(const tinygltf::Model& m, int index, size_t vertex_count, std::vector<uint32_t>& out,
                  std::string& error) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return error = "an index accessor is missing", false;
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    size_t size = 0;
    switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = 1; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = 2; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: size = 4; break;
        default: return error = "indices are not unsigned integers", false;
    }
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return error = "indices have no buffer view", false;
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) return error = "a buffer is missing", false;
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    const size_t start = v.byteOffset + a.byteOffset;
    const size_t end = start + size * a.count;
    if (end > data.size() || end > v.byteOffset + v.byteLength) return error = "indices run past their buffer", false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = &data[start + i * size];
        uint32_t x = 0;
        if (size == 1) x = p[0];
        if (size == 2) { uint16_t s; std::memcpy(&s, p, 2); x = s; }
        if (size == 4) std::memcpy(&x, p, 4);
        if (x >= vertex_count) return error = "an index points past the vertices", false;
        out[i] = x;
    }
    return true;
}

// Gives a node's rest pose from either form glTF allows: a full matrix, which is split into parts
// and wins if present, or separate translation, rotation and scale. Fields the file leaves out
// keep the defaults of NodePose.
platform::NodePose rest_of(const tinygltf::Node& n) {
    platform::NodePose p;
    if (n.matrix.size() == 16) {
        glm::mat4 mat;
        // Both glTF and glm store matrices by columns, so value 13 goes to mat[3][1], the y of the
        // translation.
        for (int i = 0; i < 16; ++i) mat[i / 4][i % 4] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        p.position = Vec3(mat[3]);
        // The column lengths are the scale; dividing them out leaves the pure rotation that
        // quat_cast needs. The lower limit of 1e-6 avoids a division by zero for a flattened axis.
        // Lengths are never negative, so a mirrored matrix does not keep its sign here.
        p.scale = Vec3(glm::length(Vec3(mat[0])), glm::length(Vec3(mat[1])), glm::length(Vec3(mat[2])));
        const glm::mat3 r(Vec3(mat[0]) / std::max(p.scale.x, 1e-6f), Vec3(mat[1]) / std::max(p.scale.y, 1e-6f),
                          Vec3(mat[2]) / std::max(p.scale.z, 1e-6f));
        p.rotation = glm::quat_cast(r);
        return p;
    }
    if (n.translation.size() == 3)
        p.position = Vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                          static_cast<float>(n.translation[2]));
    if (n.rotation.size() == 4)  // glTF keeps x, y, z, w
        p.rotation = glm::normalize(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                         static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3)
        p.scale = Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2]));
    return p;
}

/// Face normals for a primitive that has none.
void flat_normals(platform::MeshData& d) {
    // Up is the starting value, and it remains for vertices that belong to no triangle or only to
    // triangles without area.
    d.normals.assign(d.positions.size(), Vec3(0, 1, 0));
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const Vec3 &a = d.positions[d.indices[i]], &b = d.positions[d.indices[i + 1]], &c = d.positions[d.indices[i + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        // A vertex shared by several triangles takes the normal of the last one, as the results
        // are overwritten and not averaged.
        if (glm::length(n) > 1e-12f)
            for (int k = 0; k < 3; ++k) d.normals[d.indices[i + static_cast<size_t>(k)]] = glm::normalize(n);
    }
}

bool load_parts(const tinygltf::Model& g, Model& out, const std::vector<int>& node_of_gltf, std::string& error) {
    for (size_t gi = 0; gi < g.nodes.size(); ++gi) {
        const int ni = node_of_gltf[gi];
        const int mesh = g.nodes[gi].mesh;
        if (ni < 0 || mesh < 0) continue;
        if (mesh >= static_cast<int>(g.meshes.size())) return error = "a node names a missing mesh", false;
        for (const tinygltf::Primitive& prim : g.meshes[static_cast<size_t>(mesh)].primitives) {
            // A mode of -1 means the file named none, and glTF's default is triangles. Lines,
            // points and strips are skipped without an error.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
            const auto pos = prim.attributes.find("POSITION");
            if (pos == prim.attributes.end()) return error = "a primitive has no POSITION", false;
            std::vector<float> f;
            if (!read_floats(g, pos->second, 3, f, error)) return false;
            ModelPart part;
            part.node = ni;
            platform::MeshData& d = part.mesh;
            for (size_t i = 0; i + 2 < f.size(); i += 3) d.positions.emplace_back(f[i], f[i + 1], f[i + 2]);
            if (prim.indices >= 0) {
                if (!read_indices(g, prim.indices, d.positions.size(), d.indices, error)) return false;
            } else {
                // Without an index list the vertices are taken in file order, three to a triangle.
                for (uint32_t i = 0; i < d.positions.size(); ++i) d.indices.push_back(i);
            }
            // Integer division drops an incomplete last triangle: 8 indices become 6.
            d.indices.resize(d.indices.size() / 3 * 3);
            if (const auto n = prim.attributes.find("NORMAL"); n != prim.attributes.end()) {
                if (!read_floats(g, n->second, 3, f, error)) return false;
                if (f.size() != d.positions.size() * 3) return error = "NORMAL and POSITION differ in count", false;
                // The tiny y offset turns a zero normal into straight up, where normalizing it
                // would give NaN. On a unit normal it is too small to matter.
                for (size_t i = 0; i + 2 < f.size(); i += 3) d.normals.push_back(glm::normalize(Vec3(f[i], f[i + 1], f[i + 2]) + Vec3(0, 1e-9f, 0)));
            } else {
                flat_normals(d);
            }
            if (const auto t = prim.attributes.find("TEXCOORD_0"); t != prim.attributes.end()) {
                if (!read_floats(g, t->second, 2, f, error)) return false;
                if (f.size() != d.positions.size() * 2) return error = "TEXCOORD_0 and POSITION differ in count", false;
                for (size_t i = 0; i + 1 < f.size(); i += 2) d.uvs.emplace_back(f[i], f[i + 1]);
            } else {
                d.uvs.assign(d.positions.size(), platform::Vec2(0.0f));
            }
            if (d.indices.empty()) continue;
            // An index outside the material list becomes -1. The check reads out.materials, so the
            // materials must be loaded before the parts.
            part.material = prim.material >= 0 && prim.material < static_cast<int>(out.materials.size()) ? prim.material : -1;
            // Starting from a real vertex keeps the origin out of the box; the list cannot be
            // empty here, since valid indices exist.
            part.bounds_min = part.bounds_max = d.positions.front();
            for (const Vec3& p : d.positions) {
                part.bounds_min = glm::min(part.bounds_min, p);
                part.bounds_max = glm::max(part.bounds_max, p);
            }
            part.key = g_next_part_key++;
            out.triangles += d.indices.size() / 3;
            out.parts.push_back(std::move(part));
        }
    }
    return true;
}

// Copies images as RGBA and materials with their colours. This step cannot fail: what it cannot
// use is left at its defaults, and the model loads without it.
void load_materials(const tinygltf::Model& g, Model& out) {
    for (const tinygltf::Image& img : g.images) {
        ModelImage mi;
        const int comps = img.component;
        // Only 8 bit images with 1 to 4 channels and enough bytes are converted. Others are still
        // appended, empty, so image numbers keep matching the file's.
        if (img.width > 0 && img.height > 0 && img.bits == 8 && comps >= 1 && comps <= 4 &&
            img.image.size() >= static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * static_cast<size_t>(comps)) {
            mi.width = img.width;
            mi.height = img.height;
            const size_t n = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
            mi.rgba.resize(n * 4);
            for (size_t i = 0; i < n; ++i) {
                const unsigned char* s = &img.image[i * static_cast<size_t>(comps)];
                uint8_t* d = &mi.rgba[i * 4];
                d[0] = s[0];
                // One or two channels mean grey, with or without alpha: the pair (200, 90) becomes
                // (200, 200, 200, 90), and a single 200 becomes (200, 200, 200, 255).
                d[1] = comps >= 3 ? s[1] : s[0];
                d[2] = comps >= 3 ? s[2] : s[0];
                d[3] = comps == 4 ? s[3] : (comps == 2 ? s[1] : 255);
            }
        }
        out.images.push_back(std::move(mi));
    }
    for (const tinygltf::Material& m : g.materials) {
        ModelMaterial mm;
        const auto& c = m.pbrMetallicRoughness.baseColorFactor;
        if (c.size() == 4)
            mm.base_color = Vec4(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                                 static_cast<float>(c[3]));
        if (m.emissiveFactor.size() == 3)
            mm.emissive = Vec3(static_cast<float>(m.emissiveFactor[0]), static_cast<float>(m.emissiveFactor[1]),
                               static_cast<float>(m.emissiveFactor[2]));
        const int tex = m.pbrMetallicRoughness.baseColorTexture.index;
        if (tex >= 0 && tex < static_cast<int>(g.textures.size())) {
            const int src = g.textures[static_cast<size_t>(tex)].source;
            // A width of 0 marks an image that was not converted; the material then names no image
            // from here.
            if (src >= 0 && src < static_cast<int>(out.images.size()) && out.images[static_cast<size_t>(src)].width > 0)
                mm.image = src;
        }
        out.materials.push_back(mm);
    }
}

// Reads each animation into a clip. glTF has a channel for each animated property, while a
// TransformTrack holds all three for a node, so the channels are gathered by node first. Channels
// for left-out nodes or other properties are skipped, but damaged key data fails the model.
bool load_clips(const tinygltf::Model& g, Model& out, const std::vector<int>& node_of_gltf, std::string& error) {
    for (const tinygltf::Animation& a : g.animations) {
        ModelClip mc;
        mc.clip.name = a.name;
        std::unordered_map<int, size_t> track_of_node;
        std::vector<TransformTrack> tracks;
        for (const tinygltf::AnimationChannel& ch : a.channels) {
            if (ch.target_node < 0 || ch.target_node >= static_cast<int>(g.nodes.size())) continue;
            const int node = node_of_gltf[static_cast<size_t>(ch.target_node)];
            if (node < 0) continue;
            if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size()))
                return error = "clip '" + a.name + "' names a missing sampler", false;
            const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
            const int comps = ch.target_path == "rotation" ? 4 : 3;
            if (ch.target_path != "translation" && ch.target_path != "rotation" && ch.target_path != "scale") continue;
            std::vector<float> times, values;
            if (!read_floats(g, s.input, 1, times, error) || !read_floats(g, s.output, comps, values, error)) return false;
            if (values.size() / static_cast<size_t>(comps) < times.size() || times.empty())
                return error = "clip '" + a.name + "' has fewer values than key times", false;
            // Equal neighbouring times are allowed; only a step backwards is refused.
            for (size_t i = 1; i < times.size(); ++i)
                if (times[i] < times[i - 1]) return error = "clip '" + a.name + "' has key times out of order", false;
            // The first channel of a node opens its track, and later ones find it again by index.
            // An index is used because the vector may move its elements as it grows.
            auto [it, fresh] = track_of_node.emplace(node, tracks.size());
            if (fresh) {
                tracks.emplace_back();
                tracks.back().node = out.nodes[static_cast<size_t>(node)].name;
                // Pushed together with the new track, so track_nodes[t] is the node of tracks[t];
                // pose() relies on that pairing.
                mc.track_nodes.push_back(node);
            }
            TransformTrack& t = tracks[it->second];
            const TrackInterpolation how = s.interpolation == "STEP" ? TrackInterpolation::Step : TrackInterpolation::Linear;
            if (comps == 4) {
                TrackKeys<Quat> k{times, {}, how};
                // The quaternion constructor takes w first, while the file stores x, y, z, w,
                // hence the offset of 3.
                for (size_t i = 0; i < times.size(); ++i)
                    k.values.emplace_back(values[i * 4 + 3], values[i * 4], values[i * 4 + 1], values[i * 4 + 2]);
                t.rotation = std::move(k);
            } else {
                TrackKeys<Vec3> k{times, {}, how};
                for (size_t i = 0; i < times.size(); ++i) k.values.emplace_back(values[i * 3], values[i * 3 + 1], values[i * 3 + 2]);
                (ch.target_path == "translation" ? t.position : t.scale) = std::move(k);
            }
        }
        // Added in the same order as track_nodes was filled.
        for (TransformTrack& t : tracks) mc.clip.add_track(std::move(t));
        out.clips.push_back(std::move(mc));
    }
    return true;
}

}  // namespace

// The first clip of that name wins, and null means there is none. The pointer refers into this
// model's list, so it lives no longer than that.
const ModelClip* Model::clip(const std::string& name) const {
    for (const ModelClip& c : clips)
        if (c.clip.name == name) return &c;
    return nullptr;
}

// Returns the first match, or -1, when names repeat.
int Model::node(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// Computes a model-space matrix for each node at time_s. A null clip gives the rest pose, and a
// node without a track, or a property without keys, starts from rest because the rest values are
// written before sampling.
void Model::pose(const ModelClip* c, float time_s, float wheel_angle, std::vector<glm::mat4>& out) const {
    // Kept between calls to reuse its memory. It may hold another model's poses, so each entry is
    // overwritten below.
    thread_local std::vector<platform::NodePose> poses;
    poses.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) poses[i] = nodes[i].rest;
    if (c)
        for (size_t t = 0; t < c->clip.tracks.size(); ++t)
            c->clip.tracks[t].sample(time_s, poses[static_cast<size_t>(c->track_nodes[t])]);
    out.resize(nodes.size());
    // One forward pass is enough because the loader stores parents before their children:
    // out[parent] is finished when a child reads it. The second run overwrites the first
    // completely.
    auto place = [&](bool spin) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const platform::NodePose& p = poses[i];
            // The spin is multiplied on the right, so it turns about the wheel's own x axis before
            // the node's rotation applies.
            const Quat turn = spin && nodes[i].wheel ? p.rotation * glm::angleAxis(wheel_angle, Vec3(1, 0, 0)) : p.rotation;
            const glm::mat4 local = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(turn) *
                                    glm::scale(glm::mat4(1.0f), p.scale);
            out[i] = nodes[i].parent >= 0 ? out[static_cast<size_t>(nodes[i].parent)] * local : local;
        }
    };
    place(false);
    // Whether the pose stands on its wheels is judged unturned; a wheel's children turn with it.
    if (wheel_angle != 0.0f && rolls_on_wheels(out)) place(true);
}

// True if at least one measured wheel is visible and none of the visible ones hangs too far above
// y = 0. Wheels without a mesh of their own have a zero wheel_half and do not count.
bool Model::rolls_on_wheels(const std::vector<glm::mat4>& posed) const {
    bool any = false;
    for (size_t i = 0; i < nodes.size() && i < posed.size(); ++i) {
        const ModelNode& n = nodes[i];
        if (!n.wheel || n.wheel_half == Vec3(0.0f)) continue;
        const glm::mat4& m = posed[i];
        // The column lengths carry the scale of the node and its parents, so this is the radius as
        // posed. The larger of y and z is used because the wheel turns about x.
        const float r = std::max(n.wheel_half.y * glm::length(Vec3(m[1])), n.wheel_half.z * glm::length(Vec3(m[2])));
        if (r < 1e-4f) continue;  // scaled away: this form does not show it
        // With a radius of 0.4, a centre at 0.5 leaves a gap of 0.1 and passes, while one at 0.7
        // leaves 0.3, above the limit of 0.2, and fails. A wheel sunk below the ground passes.
        const float centre_y = (m * Vec4(n.wheel_centre, 1.0f)).y;
        // Its lowest point within half a radius of the ground.
        if (centre_y - r > 0.5f * r) return false;
        any = true;
    }
    return any;
}

// Returns a complete model, or null with the reason in error; a half-read model is not handed out.
std::unique_ptr<Model> load_model_file(const std::filesystem::path& file, const std::string& id, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model g;
    std::string err, warn;
    bool ok = false;
    try {
        ok = loader.LoadBinaryFromFile(&g, &err, &warn, file.string());
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        error = err.empty() ? "not a glTF binary" : err;
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return nullptr;
    }
    auto model = std::make_unique<Model>();
    model->id = id;
    // The node tree, parents first, from the scene's roots (a node met twice is left out).
    std::vector<int> node_of_gltf(g.nodes.size(), -1);
    std::vector<std::pair<int, int>> stack;  // gltf node, parent model node
    std::vector<int> roots;
    if (!g.scenes.empty()) {
        // A missing or out-of-range default scene falls back to the first.
        const size_t s = g.defaultScene >= 0 && g.defaultScene < static_cast<int>(g.scenes.size()) ? static_cast<size_t>(g.defaultScene) : 0;
        roots = g.scenes[s].nodes;
    } else {
        // Without scenes, the roots are the nodes no other node names as a child.
        std::vector<bool> is_child(g.nodes.size(), false);
        for (const tinygltf::Node& n : g.nodes)
            for (int c : n.children)
                if (c >= 0 && c < static_cast<int>(g.nodes.size())) is_child[static_cast<size_t>(c)] = true;
        for (size_t i = 0; i < g.nodes.size(); ++i)
            if (!is_child[i]) roots.push_back(static_cast<int>(i));
    }
    // Pushed in reverse, so the stack hands them out in file order; the children below are treated
    // the same way.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, -1);
    while (!stack.empty()) {
        const auto [gi, parent] = stack.back();
        stack.pop_back();
        // Skips bad numbers and nodes already placed. The second test also ends the walk when the
        // file's nodes form a loop.
        if (gi < 0 || gi >= static_cast<int>(g.nodes.size()) || node_of_gltf[static_cast<size_t>(gi)] >= 0) continue;
        if (model->nodes.size() >= kMaxNodes) {
            error = "more than " + std::to_string(kMaxNodes) + " nodes";
            return nullptr;
        }
        const tinygltf::Node& n = g.nodes[static_cast<size_t>(gi)];
        ModelNode mn;
        mn.name = n.name;
        mn.parent = parent;
        mn.rest = rest_of(n);
        // True for names that begin with lower-case "wheel", such as "wheel_front"; "Wheel" or
        // "left_wheel" do not match.
        mn.wheel = mn.name.rfind("wheel", 0) == 0;
        // The next free position becomes the node's index. It is taken before the push, and the
        // children receive it as their parent.
        node_of_gltf[static_cast<size_t>(gi)] = static_cast<int>(model->nodes.size());
        model->nodes.push_back(std::move(mn));
        const int self = node_of_gltf[static_cast<size_t>(gi)];
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) stack.emplace_back(*c, self);
    }
    load_materials(g, *model);
    if (!load_parts(g, *model, node_of_gltf, error) || !load_clips(g, *model, node_of_gltf, error)) return nullptr;
    // A file with only nodes or animations is refused, since there would be nothing to draw.
    if (model->parts.empty()) {
        error = "no triangles";
        return nullptr;
    }
    // A wheel's radius from its own meshes (a tyre and its hub: the box around both), so it
    // rolls at the object's speed without slipping.
    std::vector<std::pair<Vec3, Vec3>> wheel_box(model->nodes.size(), {Vec3(1e30f), Vec3(-1e30f)});
    for (const ModelPart& p : model->parts) {
        auto& [lo, hi] = wheel_box[static_cast<size_t>(p.node)];
        lo = glm::min(lo, p.bounds_min);
        hi = glm::max(hi, p.bounds_max);
    }
    for (size_t i = 0; i < model->nodes.size(); ++i) {
        ModelNode& n = model->nodes[i];
        const auto& [lo, hi] = wheel_box[i];
        // A box no part has touched is still inside out, with its low corner above its high one,
        // so a wheel without a mesh is left unmeasured.
        if (!n.wheel || lo.x > hi.x) continue;
        const Vec3 half = (hi - lo) * 0.5f;
        const Vec3 e = half * n.rest.scale;
        // A half size of 0.35 with a node scale of 2 gives a radius of 0.7. Only the node's own
        // scale counts here, not its parents', and the floor of 0.05 keeps the radius above zero.
        n.wheel_radius = std::max({e.y, e.z, 0.05f});
        n.wheel_centre = (hi + lo) * 0.5f;
        // Stored unscaled, since rolls_on_wheels() applies the scale from the posed matrix.
        n.wheel_half = half;
    }
    return model;
}

// The returned pointer belongs to the cache, and null means the model could not be loaded.
const Model* ModelCache::get(const std::string& id) {
    if (auto it = models_.find(id); it != models_.end()) return it->second.get();
    std::unique_ptr<Model> model;
    const std::filesystem::path file = dir_ / (id + ".glb");
    // The name is checked before the disk is touched, so an id that is not plain never reaches the
    // file lookup.
    if (!is_plain_asset_name(id)) {
        platform::log_error("window: model name '", id, "' is not a plain file name; its shape is drawn");
    } else {
        const auto t0 = std::chrono::steady_clock::now();
        std::string error;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            platform::log_error("window: model ", file.string(), " is missing; its shape is drawn");
        else if (!(model = load_model_file(file, id, error)))
            platform::log_error("window: model ", file.string(), " is damaged (", error, "); its shape is drawn");
        // Failed attempts add to the time as well, while loaded_ counts successes only.
        load_ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (model) ++loaded_;
    }
    // A null is stored too, so a bad model is tried and logged once and later calls return at the
    // top.
    return models_.emplace(id, std::move(model)).first->second.get();
}

}  // namespace frontend
