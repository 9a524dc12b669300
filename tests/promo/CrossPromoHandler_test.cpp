/*
 * Drives the cross-promotion panels end to end against a local HTTP server, with a temporary data
 * directory for what they store. A test puts a descriptor and icons on the server, builds a panel
 * and pumps frames; the handler fetches the descriptor, compares it with the stored one, fetches
 * icons and shows one app. The checks then look at the files, the log, the request counts and the
 * panel's objects. The static _updatesChecked of each handler class lets one check through per
 * run, so a test that needs a second check from the same class clears it first.
 */
#include "promo/CrossPromoHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

#include "TinyPng.h"
#include "platform/app/App.h"
#include "platform/core/World.h"
#include "platform/files/Files.h"
#include "platform/net/Network.h"
#include "platform/ui/Sprites.h"
#include "promo/GameLink2Handler.h"
#include "promo/IconLinkHandler.h"
#include "menus/MainMenuCanvas.h"
#include "platform/store/SettingsStore.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "support/LocalHttpServer.h"
#include "support/WorldFixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The promotion server: descriptors and icons by path, counting the requests of each path.
class PromoServer {
public:
    PromoServer() {
        http_.server().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string path = req.path;
            std::string body;
            {
                // Handlers run on the server's threads while the test calls put and hits, so both
                // maps are read and changed under the mutex. The body is copied out and the lock
                // dropped before answering; a stalled request would otherwise block the test's own
                // calls.
                std::lock_guard lock(mutex_);
                // Counted before the lookup, so a request that ends in 404 is a hit too.
                ++hits_[path];
                auto it = bodies_.find(path);
                if (it == bodies_.end()) {
                    res.status = 404;
                    return;
                }
                body = it->second;
            }
            // Holds the answer back until the server object is destroyed, so the client has to
            // give up by its own timeout.
            if (path == "/stall") {
                while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            } else if (path.starts_with("/truncated")) {
                // Promises more than it sends, then hangs up.
                res.set_content_provider(body.size() + 1000, "application/octet-stream",
                                         [body](size_t offset, size_t, httplib::DataSink& sink) {
                                             // The first call, at offset 0, sends the whole body;
                                             // the next one comes at a later offset and returns
                                             // false, which ends the connection 1000 bytes short
                                             // of the promised length. The body is captured by
                                             // value because this runs after the handler has
                                             // returned.
                                             if (offset == 0) sink.write(body.data(), body.size());
                                             return offset == 0;
                                         });
                return;
            }
            res.set_content(body, "application/octet-stream");
        });
    }
    // Runs before the members are destroyed, so a stalled handler can finish and the server's stop
    // does not wait on it for ever.
    ~PromoServer() { release_ = true; }

    void put(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        bodies_[path] = std::move(body);
    }
    int hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        // A path that was never asked for gives 0, as the map adds a zero entry for it.
        return hits_[path];
    }
    std::string url(const std::string& path) const { return http_.url(path); }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> hits_;
    std::atomic<bool> release_{false};
    testing_support::LocalHttpServer http_;  // last: stops first
};

// The values are pasted in without escaping, so they must hold no quotes or backslashes.
std::string app_json(const std::string& title, const std::string& icon_url, const std::string& id) {
    return R"({"AppTitle": ")" + title + R"(", "IconUrl": ")" + icon_url + R"(", "Id": ")" + id +
           R"("})";
}

class PromoTest : public testing_support::WorldFixture {
protected:
    PromoTest() {
        files().set_data_dir(temp_.path() / "data");
        // The application id is what the handlers take as their own entry, and the web host is
        // what the expected store links are built on.
        world().service<App>().use_config(DeploymentConfig::from_json_text(
            R"({"application_id": "com.mechashift.game", "store_web_host": "store.example.com"})"));
    }
    // The world goes first: its transfers' kept-alive connections would hold the server's stop.
    ~PromoTest() override { world_.reset(); }

    Files& files() { return world().service<Files>(); }
    Network& net() { return world().service<Network>(); }
    App& app() { return world().service<App>(); }

    /// A panel: the handler with its image and close button hidden, as the menu has them.
    template <typename H>
    H* panel(const std::string& descriptor_path) {
        SceneObject root = world().create_object("Promo");
        SceneObject image = world().create_object("PromoImage", root);
        SceneObject play = world().create_object("PlayBtn", root);
        SceneObject close = world().create_object("Close", root);
        image.set_active(false);
        close.set_active(false);
        // The root is already active, so the handler exists before its fields are set. It reads
        // them in a later frame, which also lets a test change the address after this returns.
        H* h = root.add_component<H>();
        h->logOn = true;
        h->configFileUrl = server_.url(descriptor_path);
        h->PromoImage = image.add_component<Image>();
        h->PlayBtn = play.add_component<Button>();
        h->closeObject = close;
        return h;
    }

    /// The descriptor served at /desc: version and apps, each icon at /icon<i>.
    std::string descriptor(int version, int apps, const std::string& icon_path = "/icon") {
        // The entries are numbered from 0: descriptor(1, 2, "/old") lists game0 with /old0 and
        // game1 with /old1. With 0 apps the list is empty, which is still a valid descriptor. The
        // same arguments give the same text, so tests can compare a stored file with a second
        // call.
        std::string list;
        for (int i = 0; i < apps; ++i)
            list += (i ? ", " : "") + app_json("Game " + std::to_string(i),
                                               server_.url(icon_path + std::to_string(i)),
                                               "com.example.game" + std::to_string(i));
        return R"({"Version": )" + std::to_string(version) + R"(, "AppsList-Android": [)" + list +
               "]}";
    }
    void serve_icons(int n) {
        for (int i = 0; i < n; ++i) server_.put("/icon" + std::to_string(i), promo_test::png(4, 4));
    }

    /// Frames until the transfers of the sequences have all come back.
    void pump(int frames_max = 30) {
        for (int i = 0; i < frames_max; ++i) {
            // The sequences go step by step: a finished transfer is noticed in a frame, and that
            // frame may start the next one. Waiting and stepping therefore alternate. If the wait
            // fails, the test is marked failed, but the assertion leaves just this helper.
            ASSERT_TRUE(net().wait_idle_for_tests(10000));
            frames(1);
        }
    }
    bool file(const std::string& name) { return fs::exists(temp_.path() / "data" / name); }
    // A missing file reads as empty text, so comparing with a real descriptor fails as it should.
    std::string read(const std::string& name) { return files().read_text(name).value_or(""); }
    // Lists what the handlers left behind, without the settings database and its side files. The
    // directory order is not fixed, so a caller can compare only an empty or one-entry list
    // directly.
    std::vector<std::string> data_files() {
        std::vector<std::string> names;
        if (fs::exists(temp_.path() / "data"))
            for (const auto& e : fs::directory_iterator(temp_.path() / "data"))
                if (e.path().filename() != "settings.db" &&
                    !e.path().filename().string().starts_with("settings.db-"))
                    names.push_back(e.path().filename().string());
        return names;
    }

    PromoServer server_;
};

TEST_F(PromoTest, AFirstRunWithoutNetworkShowsNothingAndLeavesNoFiles) {
    net().set_offline_override(true);
    auto* h = panel<SelfCrossPromotionHandler>("/desc");
    pump(5);
    EXPECT_TRUE(log_.contains(LogLevel::Error, "SelfCrossPromo: WWW error: "));
    EXPECT_TRUE(data_files().empty());
    EXPECT_FALSE(h->PromoImage->object().active_self());
    EXPECT_FALSE(h->closeObject.active_self());
    // A failed check uses up the run's one check as well.
    EXPECT_TRUE(SelfCrossPromotionHandler::_updatesChecked);
}

TEST_F(PromoTest, AFirstDownloadIsStoredAsSentAndShowsOneOfTheOtherGames) {
    std::string text = descriptor(3, 2);
    // The text ends in "]}", so two characters before the end is still inside the list, after the
    // last entry.
    text.insert(text.size() - 2,
                ", " + app_json("Us", server_.url("/icon9"), "com.mechashift.game"));
    server_.put("/desc", text);
    serve_icons(2);
    auto* h = panel<SelfCrossPromotionHandler>("/desc");
    pump();

    EXPECT_TRUE(log_.contains("SelfCrossPromo: data path: "));
    EXPECT_TRUE(log_.contains("SelfCrossPromo: Descriptor downloaded"));
    EXPECT_TRUE(log_.contains("SelfCrossPromo: First time file load"));
    // Compared as a whole: the file holds the bytes as sent, including the app's own entry that
    // Items leaves out.
    EXPECT_EQ(read("SelfCrossPromo.json"), text);
    EXPECT_TRUE(file("SelfCrossPromo_0.png") && file("SelfCrossPromo_1.png"));
    EXPECT_EQ(server_.hits("/icon9"), 0) << "the app's own entry is never fetched";
    ASSERT_TRUE(h->_currentDesc);
    EXPECT_EQ(h->_currentDesc->AppsCount, 3);
    EXPECT_EQ(h->_currentDesc->Items.size(), 2u);

    // The pick is random, so both indices are accepted; the id must then belong to the picked one,
    // since descriptor() numbers them alike.
    ASSERT_TRUE(h->randomNumberofApps == 0 || h->randomNumberofApps == 1);
    EXPECT_EQ(h->id, "com.example.game" + std::to_string(h->randomNumberofApps));
    EXPECT_TRUE(h->PromoImage->object().active_self());
    EXPECT_TRUE(h->closeObject.active_self());
    // The image holds a sprite name, and finding it in Sprites proves that the stored icon was
    // decoded. Its width of 4 is that of the PNG from serve_icons.
    const Sprite* sprite = world().service<Sprites>().find(h->PromoImage->sprite);
    ASSERT_NE(sprite, nullptr) << h->PromoImage->sprite;
    EXPECT_EQ(sprite->width, 4);
    EXPECT_EQ(sprite->pivot, Vec2(0.5f, 0.5f));

    ASSERT_TRUE(h->PlayBtn->press());
    ASSERT_EQ(app().opened_urls().size(), 1u);
    EXPECT_EQ(app().opened_urls()[0], "https://store.example.com/store/apps/details?id=" + h->id);
    EXPECT_EQ(server_.hits("/desc"), 1);
}

TEST_F(PromoTest, TheSameVersionChangesNothingEvenWithOtherContent) {
    const std::string stored = descriptor(5, 2);
    files().write_text("SelfCrossPromo.json", stored);
    serve_icons(2);
    // Three bytes that are no picture: a cached icon counts as present because its file exists,
    // whatever it holds.
    files().write_bytes("SelfCrossPromo_0.png", std::vector<uint8_t>(3, 1));
    files().write_bytes("SelfCrossPromo_1.png", std::vector<uint8_t>(3, 1));
    // Same version 5, but one app in place of two, so a replacement would show in both the file
    // and the item count.
    server_.put("/desc", descriptor(5, 1));
    auto* h = panel<SelfCrossPromotionHandler>("/desc");
    pump();

    EXPECT_TRUE(log_.contains("SelfCrossPromo: Downloaded version is not new."));
    EXPECT_EQ(read("SelfCrossPromo.json"), stored);
    EXPECT_EQ(server_.hits("/icon0") + server_.hits("/icon1"), 0) << "cached icons are used";
    EXPECT_EQ(h->_currentDesc->Items.size(), 2u);
    // The cached icon is no PNG: the panel shows, without a picture.
    EXPECT_TRUE(h->closeObject.active_self());
    EXPECT_EQ(h->PromoImage->sprite, "");
}

TEST_F(PromoTest, ANewerDescriptorWithFewerAppsDropsTheSurplusIconsAndRefetchesTheRest) {
    // The old icon addresses are not on the server, so the requests counted for /icon0 and /icon1
    // can come only from the new descriptor.
    files().write_text("SelfCrossPromo.json", descriptor(1, 3, "/old"));
    for (int i = 0; i < 3; ++i)
        files().write_bytes("SelfCrossPromo_" + std::to_string(i) + ".png",
                            std::vector<uint8_t>(3, 1));
    server_.put("/desc", descriptor(2, 2));
    serve_icons(2);
    auto* h = panel<SelfCrossPromotionHandler>("/desc");
    // One frame without waiting for the network, so what shows now comes from the stored files.
    frames(1);
    // Copied because the second display picks again and overwrites the id.
    const std::string first_id = h->id;
    ASSERT_FALSE(first_id.empty()) << "the cached descriptor shows at once";
    pump();

    EXPECT_FALSE(file("SelfCrossPromo_2.png"));
    EXPECT_EQ(server_.hits("/icon0"), 1);
    EXPECT_EQ(server_.hits("/icon1"), 1);
    // The 3-byte file was there already, so a new version must fetch its icons again and not keep
    // files by name.
    EXPECT_EQ(read("SelfCrossPromo_0.png"), promo_test::png(4, 4));
    EXPECT_EQ(h->_currentDesc->Version, 2);
    EXPECT_NE(world().service<Sprites>().find(h->PromoImage->sprite), nullptr);

    // Both displays added their action: the earlier app's page opens too.
    ASSERT_TRUE(h->PlayBtn->press());
    // The two picks are random and may name the same game; the press still opens two pages.
    ASSERT_EQ(app().opened_urls().size(), 2u);
    EXPECT_EQ(app().opened_urls()[0],
              "https://store.example.com/store/apps/details?id=" + first_id);
    EXPECT_EQ(app().opened_urls()[1], "https://store.example.com/store/apps/details?id=" + h->id);
}

TEST_F(PromoTest, AStoredDescriptorThatNoLongerParsesShowsNothingAndIsReplacedWhenItCan) {
    // Cut off in the middle of a key, as a half-written file would be.
    files().write_text("SelfCrossPromo.json", "{\"Version\": 1, \"AppsList-Andr");
    net().set_offline_override(true);
    auto* h = panel<SelfCrossPromotionHandler>("/desc");
    pump(3);
    EXPECT_TRUE(log_.contains(LogLevel::Error, "SelfCrossPromo: Json parse error"));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "SelfCrossPromo: desciptor is NULL"));
    EXPECT_FALSE(h->closeObject.active_self());
    EXPECT_FALSE(h->PromoImage->object().active_self());

    // The next run can reach the server: a good descriptor takes the damaged one's place.
    net().set_offline_override(false);
    // Stands for a new start of the app, as the flag would otherwise stop the second panel's
    // check.
    SelfCrossPromotionHandler::_updatesChecked = false;
    server_.put("/desc", descriptor(1, 1));
    serve_icons(1);
    // Switches the first panel off, so the new one alone answers for what follows.
    h->object().set_active(false);
    auto* next = panel<SelfCrossPromotionHandler>("/desc");
    pump();
    // Both texts say version 1. The damaged one gives no version to compare with, so the download
    // is stored and not turned away as already known.
    EXPECT_EQ(read("SelfCrossPromo.json"), descriptor(1, 1));
    EXPECT_TRUE(next->closeObject.active_self());
}

TEST_F(PromoTest, AFailedIconIsLoggedAndTheOthersStillCome) {
    server_.put("/desc", descriptor(1, 2));
    server_.put("/icon1", promo_test::png(2, 2));  // icon 0 is not there: 404
    panel<SelfCrossPromotionHandler>("/desc");
    pump();
    EXPECT_TRUE(log_.contains(LogLevel::Error, "SelfCrossPromo: WWW error: HTTP status 404"));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "SelfCrossPromo: Failded to load image"));
    EXPECT_FALSE(file("SelfCrossPromo_0.png"));
    // Each file keeps the index of its app, so the failed icon leaves a gap at 0 and the second
    // one is not moved down.
    EXPECT_TRUE(file("SelfCrossPromo_1.png"));
}

TEST_F(PromoTest, BadBodiesAndStallsAreErrorsThatLeaveNoPartialFile) {
    NetworkLimits limits;
    // Keeps the test short, as each stalled transfer lasts until this limit runs out.
    limits.timeout_ms = 400;
    net().set_limits(limits);
    // One byte over the limit, the smallest body that must be refused.
    const std::string huge_text(CrossPromoHandler::kMaxDescriptorBytes + 1, ' ');
    server_.put("/truncated", descriptor(1, 0));
    server_.put("/huge", huge_text);
    server_.put("/stall", descriptor(1, 0));
    for (const char* path : {"/truncated", "/huge", "/stall"}) {
        SelfCrossPromotionHandler::_updatesChecked = false;
        // Without this, the error of the path before would satisfy the check for this one.
        log_.clear();
        auto* h = panel<SelfCrossPromotionHandler>(path);
        pump(3);
        EXPECT_TRUE(log_.contains(LogLevel::Error, "SelfCrossPromo: WWW error: ")) << path;
        EXPECT_TRUE(data_files().empty()) << path;
        h->object().set_active(false);
    }
    // Icons: the descriptor comes, each bad icon is an error and leaves no file.
    server_.put("/truncated-icon0", promo_test::png(4, 4));
    server_.put("/huge-icon0", std::string(CrossPromoHandler::kMaxIconBytes + 1, 'x'));
    const std::string apps = app_json("a", server_.url("/truncated-icon0"), "com.example.a") +
                             ", " + app_json("b", server_.url("/huge-icon0"), "com.example.b") +
                             ", " + app_json("c", server_.url("/stall"), "com.example.c");
    server_.put("/desc", R"({"Version": 1, "AppsList-Android": [)" + apps + "]}");
    SelfCrossPromotionHandler::_updatesChecked = false;
    log_.clear();
    panel<SelfCrossPromotionHandler>("/desc");
    pump();
    // For each icon, one line for the transfer and one for the image, so 3 x 2 = 6. The exact
    // count also shows that the descriptor itself came without an error.
    EXPECT_EQ(log_.count(LogLevel::Error), 6) << "two lines for each of the three icons";
    EXPECT_EQ(data_files(), std::vector<std::string>{"SelfCrossPromo.json"});
}

TEST_F(PromoTest, AnIconBeyond2048PixelsIsNotShown) {
    server_.put("/desc", descriptor(1, 1));
    // One pixel over the limit in width. The bytes are still stored as sent; the size matters when
    // the picture is to be shown, so the panel appears without one.
    server_.put("/icon0", promo_test::png(2049, 1));
    auto* h = panel<SelfCrossPromotionHandler>("/desc");
    pump();
    EXPECT_TRUE(file("SelfCrossPromo_0.png"));
    EXPECT_TRUE(h->closeObject.active_self());
    EXPECT_EQ(h->PromoImage->sprite, "");
    EXPECT_GE(log_.count(LogLevel::Error), 1);
}

TEST_F(PromoTest, EachHandlerClassChecksOnceAndKeepsItsOwnFiles) {
    server_.put("/desc", descriptor(1, 1));
    server_.put("/desc2", descriptor(1, 1));
    serve_icons(1);
    // Two panels of one class share its static flag, so the pair makes a single request.
    panel<SelfCrossPromotionHandler>("/desc");
    panel<SelfCrossPromotionHandler>("/desc");
    auto* link = panel<GameLink2Handler>("/desc2");
    auto* icon = panel<IconLinkHandler>("/desc2");
    pump();
    EXPECT_EQ(server_.hits("/desc"), 1) << "once per run for one class";
    EXPECT_EQ(server_.hits("/desc2"), 2) << "each class has its own check";
    EXPECT_TRUE(file("SelfCrossPromo.json") && file("SelfCrossPromo_0.png"));
    // The descriptor and icon names differ in letter case and underscores. They are matched as
    // spelled, because a changed name would leave stored files unfound.
    EXPECT_TRUE(file("GameLink2_NativeAds.json") && file("Gamelink2NativeAds_0.png"));
    EXPECT_TRUE(file("icon_Ads.json") && file("IconAds_0.png"));
    EXPECT_TRUE(log_.contains("NativeAds: First time file load"));
    EXPECT_TRUE(link->closeObject.active_self());
    EXPECT_TRUE(icon->closeObject.active_self());
}

TEST_F(PromoTest, WithoutAnAddressThePanelStaysOffAndTheConfigCanGiveOne) {
    auto* off = panel<SelfCrossPromotionHandler>("/desc");
    // Done before the first frame, so the handler starts without an address.
    off->configFileUrl.clear();
    pump(3);
    EXPECT_EQ(server_.hits("/desc"), 0);
    // Having no address does not use up the check, unlike a download that fails.
    EXPECT_FALSE(SelfCrossPromotionHandler::_updatesChecked);

    app().use_config(DeploymentConfig::from_json_text(
        R"({"promotion_feeds": {"GameLink2Handler": ")" + server_.url("/desc") + R"("}})"));
    server_.put("/desc", descriptor(1, 0));
    // The field is empty here too, so the address can come only from the configuration, where it
    // is listed under the handler's class name.
    panel<GameLink2Handler>("/desc")->configFileUrl.clear();
    pump(3);
    EXPECT_EQ(server_.hits("/desc"), 1);
    EXPECT_TRUE(file("GameLink2_NativeAds.json"));
}

TEST_F(PromoTest, TheMenuCarriesTheFourPanelsAndAConfiguredFeedLightsItsOwn) {
    app().use_config(DeploymentConfig::from_json_text(
        R"({"application_id": "com.mechashift.game", "store_web_host": "store.example.com",
            "promotion_feeds": {"GameLink3Handler": ")" + server_.url("/desc") + R"("}})"));
    server_.put("/desc", descriptor(1, 1));
    serve_icons(1);
    // Past the first-run gate, so the main menu with its panels shows.
    SettingsStore::current().set_int(MainMenuCanvas::kGateKey, 1);
    // Loads the real menu scene from the source tree, so this also checks that the scene's own
    // references are filled in.
    scene_manager().set_scenes_dir(fs::path(MECHASHIFT_SOURCE_DIR) / "scenes");
    ASSERT_TRUE(scene_manager().load_now("MainMenu"));
    pump();
    std::vector<CrossPromoHandler*> handlers = world().find_all<CrossPromoHandler>(true);
    ASSERT_EQ(handlers.size(), 4u);
    for (CrossPromoHandler* h : handlers) {
        EXPECT_TRUE(h->PromoImage && h->PlayBtn && h->closeObject) << h->feed().handler;
        // The four panels come from one scene, so the single configured feed must light its own
        // panel and leave the other three dark.
        const bool lit = std::string(h->feed().handler) == "GameLink3Handler";
        EXPECT_EQ(h->closeObject.active_self(), lit) << h->feed().handler;
    }
    EXPECT_EQ(server_.hits("/desc"), 1);
    EXPECT_TRUE(file("GameLink3_NativeAds.json") && file("Gamelink3NativeAds_0.png"));
    EXPECT_FALSE(file("SelfCrossPromo.json")) << "no address: no download";
}

TEST_F(PromoTest, TheFourHandlersAreSceneTypesWithTheirOwnCloseField) {
    // Scene files name fields by these strings. The close object has the name closeBtn in the
    // first type and closeButton in the others, while the C++ member is closeObject in all four.
    const std::pair<const char*, const char*> cases[] = {{"SelfCrossPromotionHandler", "closeBtn"},
                                                         {"GameLink2Handler", "closeButton"},
                                                         {"GameLink3Handler", "closeButton"},
                                                         {"IconLinkHandler", "closeButton"}};
    for (auto [type, close] : cases) {
        const TypeInfo* t = TypeRegistry::find(type);
        ASSERT_NE(t, nullptr) << type;
        EXPECT_NE(t->find_field(close), nullptr) << type;
        EXPECT_NE(t->find_field("configFileUrl"), nullptr) << type;
        EXPECT_NE(t->find_static("_updatesChecked"), nullptr) << type;
        EXPECT_TRUE(t->create) << type;
    }
}

}  // namespace
