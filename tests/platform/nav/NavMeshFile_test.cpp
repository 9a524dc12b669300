/*
 * Checks that a navmesh saved next to its scene is used when it matches, and that the level still
 * gets a mesh when it does not. Most tests write a scene, load it, save the mesh that this load
 * produced, change the scene or the file, and load again. The build info then tells where the mesh
 * came from, and the log what the user was told. The last test leaves scenes aside and passes
 * altered tiles straight through the file's encoder and decoder.
 */
#include "platform/nav/NavMeshFile.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "support/WorldFixture.h"

using namespace platform;

namespace {

// A file that cannot be opened gives an empty vector and no error; the size check in the damage
// test catches that.
std::vector<unsigned char> read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the old content completely, so a shorter file keeps no tail of the longer one. The
// stream closes on return, before the next load reads the file.
void write_bytes(const std::filesystem::path& p, const std::vector<unsigned char>& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class NavMeshBaking : public testing_support::WorldFixture {
protected:
    NavMeshBaking() { use_scene_dir({"Level"}); }

    Navigation& nav() { return world().service<Navigation>(); }
    std::filesystem::path baked() const { return temp_.path() / "scenes" / "Level.navmesh"; }

    // A floor with a wall across it and a walker; the section makes the mesh inside the load.
    static std::string level(float wall_x = 0.0f, const char* wall_area = "obstacle",
                             float radius = 0.5f) {
        // Each parameter changes something that a baked mesh has to match: a shape's place, its
        // area or the agent settings. With the defaults the wall covers x -10 to 10 on a floor
        // from -15 to 15, so there is a way round at both ends.
        return R"({"scene": "Level", "navmesh": {"agent_radius": )" + std::to_string(radius) +
               R"(, "cell_size": 0.25}, "objects": [
          {"name": "Floor", "position": [0, -0.1, 0],
           "components": [{"type": "TestBox", "fields": {"size": [30, 0.2, 30]}},
                          {"type": "NavMeshSource", "fields": {"area": "walkable"}}]},
          {"name": "Wall", "position": [)" +
               std::to_string(wall_x) + R"(, 1, 0],
           "components": [{"type": "TestBox", "fields": {"size": [20, 2, 1]}},
                          {"type": "NavMeshSource", "fields": {"area": ")" +
               wall_area + R"("}}]},
          {"name": "Walker", "position": [0, 0, -6],
           "components": [{"type": "NavMeshAgent", "fields": {"speed": 4}}]}]})";
    }

    // Loads the level the way a fresh process does: nothing in the memory cache.
    void load_fresh() {
        // With the cache still filled, a second load could take its mesh from memory and never
        // look at the file. Emptying the log makes later counts cover this load alone.
        Navigation::clear_cache();
        log_.clear();
        ASSERT_TRUE(scene_manager().load_now("Level"));
    }

    // The level has to be loaded before it is saved, because write_baked() stores the mesh the
    // service holds at that moment.
    void bake(const std::string& scene = level()) {
        write_scene("Level", scene);
        load_fresh();
        std::string error;
        ASSERT_TRUE(nav().write_baked(error)) << error;
    }

    // The goal at x = 2 makes the way round the right end of the wall shorter than the left one.
    // With both ends equally far, the choice would hang on tiny differences.
    std::vector<Vec3> path() {
        std::vector<Vec3> corners;
        EXPECT_EQ(nav().calculate_path({0, 0, -6}, {2, 0, 6}, Navigation::kAllAreas, corners),
                  NavPathStatus::Complete);
        return corners;
    }

    // Where the walker is after walking around the wall for two seconds.
    std::vector<Vec3> walk() {
        auto* a = world().find("Walker").get_component<NavMeshAgent>();
        EXPECT_NE(a, nullptr);
        // The check above does not end the helper when it fails, so this keeps the null pointer
        // from being used.
        if (!a) return {};
        // One frame for the agent to join the mesh before it is given a destination.
        frames(1);
        EXPECT_TRUE(a->set_destination({2, 0, 6}));
        std::vector<Vec3> track;
        // Eight samples, 15 frames or a quarter of a second apart, so that two walks are compared
        // along the way and not just at their ends.
        for (int i = 0; i < 8; ++i) {
            frames(15);
            track.push_back(world().find("Walker").position());
        }
        return track;
    }
};

TEST_F(NavMeshBaking, AMatchingBakedMeshIsUsedAndNavigatesAsTheBuiltOne) {
    write_scene("Level", level());
    load_fresh();
    EXPECT_EQ(nav().build_info().baked, NavBaked::Missing);
    EXPECT_TRUE(log_.contains(LogLevel::Info, "scene 'Level' has no baked navmesh"));
    // Recorded on the mesh built from the shapes, as the standard for the one read from the file.
    const std::vector<Vec3> built_path = path();
    const std::vector<Vec3> built_walk = walk();
    std::string error;
    ASSERT_TRUE(nav().write_baked(error)) << error;

    load_fresh();
    EXPECT_EQ(nav().build_info().baked, NavBaked::Used);
    // Shows that the mesh came from the file and not from memory.
    EXPECT_FALSE(nav().build_info().from_cache);
    EXPECT_TRUE(nav().build_info().has_mesh);
    EXPECT_FALSE(log_.contains("navigation:")) << "no rebuild line";
    EXPECT_EQ(log_.count(LogLevel::Warning) + log_.count(LogLevel::Error), 0);
    // Compared exactly: the file must give back the same mesh, so the same corners and the same
    // steps, not merely similar ones.
    EXPECT_EQ(path(), built_path);
    EXPECT_EQ(walk(), built_walk);
}

TEST_F(NavMeshBaking, AChangedSceneRebuildsAndSaysWhichScene) {
    struct Case {
        const char* name;
        std::string scene;
    };
    const Case cases[] = {
        {"the wall moved", level(1.0f)},
        {"the wall became floor", level(0.0f, "walkable")},
        {"another agent radius", level(0.0f, "obstacle", 0.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is made from the unchanged level, and then the scene changes beneath it.
        bake();
        write_scene("Level", c.scene);
        load_fresh();
        // Stale means that the file was readable but belongs to another layout. The level still
        // gets a mesh, and the single warning names the scene and the command that renews the
        // file.
        EXPECT_EQ(nav().build_info().baked, NavBaked::Stale);
        EXPECT_TRUE(nav().build_info().has_mesh);
        EXPECT_EQ(log_.count(LogLevel::Warning), 1);
        EXPECT_TRUE(log_.contains(LogLevel::Warning, "does not match scene 'Level'"));
        EXPECT_TRUE(log_.contains(LogLevel::Warning, "mechashift bake-navmesh"));
    }
    // Re-baked, the changed scene loads without a build.
    bake(level(1.0f));
    load_fresh();
    EXPECT_EQ(nav().build_info().baked, NavBaked::Used);
}

TEST_F(NavMeshBaking, ADamagedFileIsOneErrorAndARebuild) {
    bake();
    const std::vector<unsigned char> good = read_bytes(baked());
    // Makes sure there is enough content for the cuts and the flipped byte below to hit something.
    ASSERT_GT(good.size(), 200u);
    struct Case {
        const char* name;
        std::function<std::vector<unsigned char>(std::vector<unsigned char>)> damage;
    };
    // Each function gets its own copy of the bytes, so the good ones stay whole for the next case.
    // The comma runs the change first and then returns the changed copy.
    const Case cases[] = {
        {"empty", [](auto) { return std::vector<unsigned char>(); }},
        {"truncated", [](auto b) { return b.resize(b.size() / 2), b; }},
        {"last byte gone", [](auto b) { return b.pop_back(), b; }},
        {"a flipped byte in a tile", [](auto b) { return b[b.size() / 2] ^= 0x40, b; }},
        {"another file", [](auto b) { return std::fill(b.begin(), b.end(), 'x'), b; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(baked(), c.damage(good));
        load_fresh();
        EXPECT_EQ(nav().build_info().baked, NavBaked::Damaged);
        EXPECT_TRUE(nav().build_info().has_mesh) << "built instead";
        // Damage is logged as an error and not as a warning, which sets it apart from a file that
        // is merely out of date.
        EXPECT_EQ(log_.count(LogLevel::Error), 1);
        EXPECT_TRUE(log_.contains(LogLevel::Error, "of scene 'Level' is damaged"));
        EXPECT_EQ(log_.count(LogLevel::Warning), 0);
    }
}

// A file whose checksum is right but whose tiles would send Detour out of bounds.
TEST_F(NavMeshBaking, TilesAreCheckedBeforeDetourSeesThem) {
    bake();
    uint64_t key = 0;
    std::string error;
    // Gives the tiles in decoded form along with the key, so they can be altered and packed again.
    const auto data = NavMeshFile::read(baked(), key, error);
    ASSERT_NE(data, nullptr) << error;
    ASSERT_FALSE(data->tiles.empty());
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
        const char* says;
    };
    auto header = [](std::vector<unsigned char>& t) { return reinterpret_cast<dtMeshHeader*>(t.data()); };
    // In a Detour tile the header comes first, then the vertices with three floats each, then the
    // polygons. Each part is rounded up to a multiple of 4 bytes, so 13 becomes (13 + 3) & ~3 =
    // 16. The offset must follow that layout, or the cases would alter other data.
    auto first_poly = [](std::vector<unsigned char>& t) {
        const dtMeshHeader* h = reinterpret_cast<const dtMeshHeader*>(t.data());
        const size_t at = ((sizeof(dtMeshHeader) + 3) & ~size_t(3)) +
                          ((sizeof(float) * 3 * h->vertCount + 3) & ~size_t(3));
        return reinterpret_cast<dtPoly*>(t.data() + at);
    };
    const Case cases[] = {
        {"vertex out of range", [&](auto& t) { first_poly(t)->verts[0] = 60000; }, "vertex"},
        {"neighbour out of range", [&](auto& t) { first_poly(t)->neis[0] = 0x7fff; }, "neighbour"},
        {"too many corners", [&](auto& t) { first_poly(t)->vertCount = 9; }, "vertices"},
        {"detail meshes missing", [&](auto& t) { header(t)->detailMeshCount -= 1; }, "detail"},
        {"no links", [&](auto& t) { header(t)->maxLinkCount = 0; }, "links"},
        {"short data", [&](auto& t) { t.resize(t.size() - 4); }, "size"},
        {"other magic", [&](auto& t) { header(t)->magic = 0; }, "Detour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy, so that the damage of one case does not carry over into the next.
        NavMeshData bad = *data;
        c.damage(bad.tiles.front().data);
        // Encoding after the damage gives the altered tiles a matching checksum, so the checksum
        // cannot be what turns them away.
        const std::vector<unsigned char> bytes = NavMeshFile::encode(key, bad);
        uint64_t k = 0;
        std::string err;
        EXPECT_EQ(NavMeshFile::decode(bytes, k, err), nullptr);
        // The reason must name the damaged part; being refused for some other cause does not
        // count.
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    // The untouched data goes through.
    const std::vector<unsigned char> bytes = NavMeshFile::encode(key, *data);
    uint64_t k = 0;
    EXPECT_NE(NavMeshFile::decode(bytes, k, error), nullptr) << error;
    EXPECT_EQ(k, key);
}

}  // namespace
