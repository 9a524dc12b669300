/*
 * Shows a promotion from the stored descriptor, then looks for a newer one. Display fetches the
 * icons it needs, picks a random item, shows it and starts the update check; with no stored
 * descriptor the check comes first. UpdateCheck hands the downloaded text to ProcessDownloaded,
 * which stores a newer version and runs Display again. The sequences share _currentDesc, and
 * updates_checked_ refers to a flag of the handler class, so a check already started by one
 * instance holds back the others.
 */
#include "promo/CrossPromoHandler.h"

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/Files.h"
#include "platform/net/Network.h"
#include "platform/ui/Sprites.h"

using namespace platform;

// Silent unless logOn is set. Failures are logged directly and don't depend on it.
template <typename... Args>
void CrossPromoHandler::log_on(const Args&... args) const {
    if (logOn) log_info(feed_.log_prefix, args...);
}

std::string CrossPromoHandler::icon_file(int index) const {
    return cat(feed_.icon_prefix, index, ".png");
}

std::string CrossPromoHandler::feed_url() const {
    if (!configFileUrl.empty()) return configFileUrl;
    return world().service<App>().config().promotion_feed_url(feed_.handler);
}

void CrossPromoHandler::on_start() {
    Files& files = world().service<Files>();
    if (files.exists(feed_.descriptor_file)) {
        const std::optional<std::string> text = files.read_text(feed_.descriptor_file);
        _currentDesc = text ? parse(*text) : std::nullopt;
        start_sequence("Display", Display(false));
        // A damaged stored descriptor would otherwise keep the panel dark in every later run:
        // the display sequence stops before its own update check, so ask for a new one here.
        if (!_currentDesc) start_update_check();
    } else {
        start_update_check();
    }
    if (const auto path = files.path_of(feed_.descriptor_file))
        log_on("data path: ", path->string());
}

std::optional<CrossPromoDescriptor> CrossPromoHandler::parse(const std::string& text) const {
    std::string error;
    std::vector<std::string> skipped;
    std::optional<CrossPromoDescriptor> d =
        CrossPromoDescriptor::Parse(text, world().service<App>().application_id(), error, skipped);
    // Reported before the result is tested, so elements skipped ahead of a fatal error still reach
    // the log.
    for (const std::string& s : skipped) log_error(feed_.log_prefix, s);
    if (!d) {
        log_error(feed_.log_prefix, "Json parse error");
        log_warning(feed_.log_prefix, "the descriptor was refused: ", error);
    }
    return d;
}

void CrossPromoHandler::start_update_check() {
    if (updates_checked_) return;
    const std::string url = feed_url();
    if (url.empty()) return;  // no address configured: the panel stays off
    // Set only once there is an address, and before the sequence starts, so a second call returns
    // early. It stays set when the download fails, so there is no retry in the same run.
    updates_checked_ = true;
    start_sequence("UpdateCheck", UpdateCheck(url));
}

// Takes the address by value because the sequence waits for the download after the caller's local
// string is gone.
Sequence CrossPromoHandler::UpdateCheck(std::string url) {
    auto request = world().service<Network>().get_text(url, kMaxDescriptorBytes);
    co_await download(request);
    if (!request->succeeded()) {
        log_error(feed_.log_prefix, "WWW error: ", request->error());
        co_return;
    }
    log_on("Descriptor downloaded");
    co_await ProcessDownloaded(request->text());
}

Sequence CrossPromoHandler::ProcessDownloaded(std::string text) {
    std::optional<CrossPromoDescriptor> downloaded = parse(text);
    if (!downloaded) {
        log_error(feed_.log_prefix, "Error parsing downloaded descriptor file");
        co_return;
    }
    Files& files = world().service<Files>();
    bool replacing = false;
    if (files.exists(feed_.descriptor_file)) {
        // An equal version counts as old: with 3 stored, a downloaded 3 stops here and a 4 goes
        // on. If the stored file could not be parsed, _currentDesc is empty and any valid download
        // may replace it.
        if (_currentDesc && _currentDesc->Version >= downloaded->Version) {
            log_on("Downloaded version is not new.");
            co_return;
        }
        const int old_count = _currentDesc ? static_cast<int>(_currentDesc->Items.size()) : 0;
        // Removes the icons beyond the end of the new list: going from 5 items to 3 deletes the
        // files of indices 3 and 4. Lower indices are left for Display to download again.
        for (int i = static_cast<int>(downloaded->Items.size()); i < old_count; ++i)
            if (files.exists(icon_file(i))) files.remove(icon_file(i));
        replacing = true;
    } else {
        log_on("First time file load");
    }
    // The descriptor in memory changes only after the file is written, so a failed write leaves
    // the earlier one in use.
    if (!files.write_text(feed_.descriptor_file, text)) co_return;  // logged; keep the old one
    _currentDesc = std::move(downloaded);
    if (logOn) {
        _currentDesc->Print();
        for (const AppItem& item : _currentDesc->Items) item.Print();
    }
    co_await Display(replacing);
}

Sequence CrossPromoHandler::Display(bool replacing) {
    if (!_currentDesc) {
        log_error(feed_.log_prefix, "desciptor is NULL");
        co_return;
    }
    Files& files = world().service<Files>();
    const int count = static_cast<int>(_currentDesc->Items.size());
    for (int i = 0; i < count; ++i) {
        // Icon files are named by index, not by app. After a replacement an existing file may show
        // a different app, so it is kept only when replacing is false.
        if (!replacing && files.exists(icon_file(i))) continue;
        // Copied: a newer descriptor may replace the current one while this waits.
        const std::string url = _currentDesc->Items[i].IconUrl;
        auto request = world().service<Network>().get_bytes(url, kMaxIconBytes);
        co_await download(request);
        // A failed icon is only logged and the loop goes on. Its item can still be picked, and
        // show copes with an icon that can't be loaded.
        if (request->succeeded()) {
            files.write_bytes(icon_file(i), request->bytes());
        } else {
            log_error(feed_.log_prefix, "WWW error: ", request->error());
            log_error(feed_.log_prefix, "Failded to load image");
        }
    }
    // An empty list picks nothing and leaves the panel as it is.
    if (count > 0) {
        randomNumberofApps = world().random().range(0, count);
        id = _currentDesc->Items[randomNumberofApps].Id;
        show(randomNumberofApps);
    }
    // Reached even when the list is empty, so a stored descriptor without items can still be
    // superseded. After a replacement the check has already run.
    if (!replacing && !updates_checked_) start_update_check();
}

void CrossPromoHandler::show(int index) {
    if (closeObject) closeObject.set_active(true);
    if (PromoImage) {
        PromoImage->object().set_active(true);
        PngLimits limits;
        limits.max_width = limits.max_height = kMaxIconSide;
        limits.max_file_bytes = kMaxIconBytes;
        Sprites& sprites = world().service<Sprites>();
        const std::string name = icon_file(index);
        std::optional<DecodedImage> image = world().service<Files>().load_png(name, limits);
        if (image) {
            Sprite sprite;
            sprite.width = image->width;
            sprite.height = image->height;
            sprite.rgba = std::move(image->rgba);
            // A sprite that is refused is treated like a failed decode: clearing image sends it
            // through the removal and the empty name below.
            if (!sprites.set(name, std::move(sprite))) image.reset();
        }
        // Without a decodable icon the image shows nothing, not an older icon under this name.
        if (!image) sprites.remove(name);
        PromoImage->sprite = image ? name : std::string();
    }
    if (PlayBtn) {
        // Added, not set: the buttons of earlier displays in this run stay attached.
        const std::string store_id = id;
        World& w = world();
        PlayBtn->add_click_action(
            [&w, store_id] {
                App& app = w.service<App>();
                const std::string url = app.config().store_page_url(store_id);
                if (url.empty())
                    log_error(
                        "Promotion: no store_web_host in the deployment config; cannot open "
                        "the store page of ",
                        store_id);
                else
                    app.open_url(url);
            },
            "open the store page of " + store_id);
    }
}

MS_REGISTER_TYPE(CrossPromoHandler);
