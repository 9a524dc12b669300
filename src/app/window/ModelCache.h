#pragma once
// The window's models: assets/models/<id>.glb read with tinygltf on first use and kept — the
// meshes of every node, the node tree with its rest pose, the materials (base colour, texture,
// emissive) and the animations as transform clips. A model that is missing or damaged is one
// logged error naming the file; the object is then drawn as its Renderer shape. Only the window
// reads models: headless runs never build a ModelCache.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/TransformClip.h"
#include "platform/core/Math.h"
#include "platform/render/ShapeMesh.h"

namespace frontend {

using platform::Quat;
using platform::Vec3;
using platform::Vec4;

/// An RGBA8 picture embedded in a model, rows top to bottom.
struct ModelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

struct ModelMaterial {
    Vec4 base_color{1.0f};
    Vec3 emissive{0.0f};
    int image = -1;  // index into Model::images, -1 none
};

/// One drawable piece: a mesh primitive of a node with its material.
struct ModelPart {
    platform::MeshData mesh;
    int material = -1;
    int node = 0;
    uint64_t key = 0;  // unique over every model loaded, for the GPU's buffers
    Vec3 bounds_min{0.0f}, bounds_max{0.0f};
};

struct ModelNode {
    std::string name;
    int parent = -1;  // parents come before their children
    platform::NodePose rest;
    bool wheel = false;  // a name starting with "wheel": spins about its local x with speed
    float wheel_radius = 0.35f;
    // The wheel's mesh box in the node's own units, to tell whether it stands on the ground.
    Vec3 wheel_centre{0.0f}, wheel_half{0.0f};
};

struct ModelClip {
    platform::TransformClip clip;
    std::vector<int> track_nodes;  // the node each track drives, by track
};

struct Model {
    std::string id;
    std::vector<ModelNode> nodes;
    std::vector<ModelPart> parts;
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;
    std::vector<ModelClip> clips;
    size_t triangles = 0;

    const ModelClip* clip(const std::string& name) const;
    int node(const std::string& name) const;
    /// Each node's model-space matrix for `clip` at `time_s` (null: the rest pose), wheels
    /// turned by `wheel_angle` radians when the pose stands on them (see rolls_on_wheels).
    void pose(const ModelClip* clip, float time_s, float wheel_angle, std::vector<glm::mat4>& out) const;
    /// True when every wheel the pose shows touches the ground (y = 0): a car, a bike, a
    /// robot folded into its car. A walking robot with wheels on its shoulders does not roll.
    bool rolls_on_wheels(const std::vector<glm::mat4>& posed) const;
};

/// Reads one .glb; null with the reason in `error` when it cannot be used.
std::unique_ptr<Model> load_model_file(const std::filesystem::path& file, const std::string& id,
                                       std::string& error);

class ModelCache {
public:
    explicit ModelCache(std::filesystem::path models_dir) : dir_(std::move(models_dir)) {}

    /// The model with this id, loaded on first use; null when it is missing or damaged (logged
    /// once per id) or the id is not a plain asset name.
    const Model* get(const std::string& id);

    /// Milliseconds spent reading models so far.
    double load_ms() const { return load_ms_; }
    size_t loaded() const { return loaded_; }

private:
    std::filesystem::path dir_;
    std::unordered_map<std::string, std::unique_ptr<Model>> models_;  // null: failed
    double load_ms_ = 0.0;
    size_t loaded_ = 0;
};

}  // namespace frontend
