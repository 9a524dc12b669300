#pragma once
// A small robot model written by tinygltf in the tests: a green torso with one arm, and a clip
// "robot_to_car" (2 s) that swings the arm out to the side and slides it away, so the silhouette
// at the start, the middle and the end differ. Optional wheel node for the rolling test.
#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

inline void append_floats(std::vector<unsigned char>& buf, const std::vector<float>& v) {
    const size_t at = buf.size();
    buf.resize(at + v.size() * sizeof(float));
    std::memcpy(buf.data() + at, v.data(), v.size() * sizeof(float));
}

/// Adds a buffer view and accessor over the bytes appended since `start`; returns the accessor.
inline int add_accessor(tinygltf::Model& m, size_t start, size_t end, int component, int type, size_t count,
                        int target = 0) {
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = start;
    v.byteLength = end - start;
    v.target = target;
    m.bufferViews.push_back(v);
    tinygltf::Accessor a;
    a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
    a.componentType = component;
    a.type = type;
    a.count = count;
    if (type == TINYGLTF_TYPE_VEC3 && component == TINYGLTF_COMPONENT_TYPE_FLOAT) {
        a.minValues = {-0.5, -0.5, -0.5};
        a.maxValues = {0.5, 0.5, 0.5};
    }
    if (type == TINYGLTF_TYPE_SCALAR && component == TINYGLTF_COMPONENT_TYPE_FLOAT) {
        a.minValues = {0.0};
        a.maxValues = {2.0};
    }
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size()) - 1;
}

/// Writes `file` (.glb); false when tinygltf could not.
inline bool write_test_robot(const std::filesystem::path& file, bool with_wheel = false) {
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.buffers.emplace_back();
    std::vector<unsigned char>& buf = m.buffers[0].data;
    // A unit cube: 8 corners, 12 triangles wound outwards.
    const std::vector<float> corners = {-0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f,
                                        -0.5f, -0.5f, 0.5f,  0.5f, -0.5f, 0.5f,  0.5f, 0.5f, 0.5f,  -0.5f, 0.5f, 0.5f};
    append_floats(buf, corners);
    const int pos = add_accessor(m, 0, buf.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 8, 34962);
    const std::vector<uint16_t> idx = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                       3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    size_t at = buf.size();
    buf.resize(at + idx.size() * 2);
    std::memcpy(buf.data() + at, idx.data(), idx.size() * 2);
    const int ind = add_accessor(m, at, buf.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                                 idx.size(), 34963);
    while (buf.size() % 4) buf.push_back(0);

    tinygltf::Material green;
    green.name = "green";
    green.pbrMetallicRoughness.baseColorFactor = {0.0, 0.0, 0.0, 1.0};
    green.emissiveFactor = {0.0, 1.0, 0.0};  // unlit green: easy to find in a picture
    m.materials.push_back(green);
    tinygltf::Mesh cube;
    cube.name = "cube";
    tinygltf::Primitive prim;
    prim.attributes["POSITION"] = pos;
    prim.indices = ind;
    prim.material = 0;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    cube.primitives.push_back(prim);
    m.meshes.push_back(cube);

    tinygltf::Node torso, arm;
    torso.name = "torso";
    torso.mesh = 0;
    torso.translation = {0.0, 1.0, 0.0};
    torso.children = {1};
    arm.name = "arm_upper_L";
    arm.mesh = 0;
    arm.translation = {0.9, 0.0, 0.0};
    arm.scale = {0.3, 2.0, 0.3};
    m.nodes = {torso, arm};
    if (with_wheel) {
        tinygltf::Node wheel;
        wheel.name = "wheel_FL";
        wheel.mesh = 0;
        wheel.translation = {0.0, -0.6, 0.8};
        wheel.scale = {0.2, 0.8, 0.8};
        m.nodes[0].children.push_back(2);
        m.nodes.push_back(wheel);
    }
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    // The clip: keys at 0 and 2 s; the arm turns 90° about z (held up -> out flat) and slides out.
    at = buf.size();
    append_floats(buf, {0.0f, 2.0f});
    const int times = add_accessor(m, at, buf.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, 2);
    at = buf.size();
    const float s = std::sqrt(0.5f);
    append_floats(buf, {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, s, s});  // x, y, z, w
    const int rots = add_accessor(m, at, buf.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 2);
    at = buf.size();
    append_floats(buf, {0.9f, 0.0f, 0.0f, 2.2f, 0.0f, 0.0f});
    const int moves = add_accessor(m, at, buf.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 2);
    tinygltf::Animation clip;
    clip.name = "robot_to_car";
    for (int k = 0; k < 2; ++k) {
        tinygltf::AnimationSampler sampler;
        sampler.input = times;
        sampler.output = k == 0 ? rots : moves;
        sampler.interpolation = "LINEAR";
        clip.samplers.push_back(sampler);
        tinygltf::AnimationChannel ch;
        ch.sampler = k;
        ch.target_node = 1;
        ch.target_path = k == 0 ? "rotation" : "translation";
        clip.channels.push_back(ch);
    }
    m.animations.push_back(clip);

    tinygltf::TinyGLTF writer;
    return writer.WriteGltfSceneToFile(&m, file.string(), true, true, false, true);
}

}  // namespace testing_support
