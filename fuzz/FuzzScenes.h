#pragma once
// What the scene and template fuzz targets share: one headless run (world, services, a settings
// store in a temporary data folder) on the shipped scenes folder, made once per process.
namespace platform {
class SceneManager;
class World;
}  // namespace platform

namespace fuzz {

/// The run's world; made on first use.
platform::World& fuzz_world();
/// Its scene manager, on the shipped scenes folder (templates included).
platform::SceneManager& fuzz_scenes();

}  // namespace fuzz
