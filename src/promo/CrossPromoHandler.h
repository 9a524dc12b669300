#pragma once
// A cross-promotion panel: shows the icon of another game of ours with a play button that opens
// its store page. The list of games comes from a small descriptor downloaded from the panel's
// address and kept, with the icons, in the data folder; a download replaces it only when its
// "Version" is higher, and each handler class checks at most once per run.
//
// The four handlers of the game differ only in their CrossPromoFeed (log prefix, file names, the
// name of their close-button field); this class is all of their behaviour.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "promo/CrossPromoDescriptor.h"

struct CrossPromoFeed {
    const char* handler;          // class name: the deployment config's promotion_feeds key
    const char* log_prefix;       // starts every log line of the handler
    const char* descriptor_file;  // in the data folder
    const char* icon_prefix;      // icon files: prefix + index + ".png"
};

class CrossPromoHandler : public platform::Behaviour {
public:
    /// A descriptor download is refused above this; icons above kMaxIconBytes.
    static constexpr size_t kMaxDescriptorBytes = 1u << 20;
    static constexpr size_t kMaxIconBytes = 4u << 20;
    /// Icons larger than this on either side are not shown.
    static constexpr uint32_t kMaxIconSide = 2048;

    bool logOn = false;
    /// The descriptor's address; empty takes the deployment config's promotion_feeds entry, and
    /// with none there the panel stays off (no download).
    std::string configFileUrl;
    platform::Handle<platform::Image> PromoImage;
    platform::Handle<platform::Button> PlayBtn;
    platform::SceneObject closeObject;  // named closeBtn or closeButton in scene files

    std::optional<CrossPromoDescriptor> _currentDesc;
    int randomNumberofApps = 0;
    std::string id;

    void on_start() override;

    /// The icon file of an item index: prefix + index + ".png".
    std::string icon_file(int index) const;
    const CrossPromoFeed& feed() const { return feed_; }

protected:
    CrossPromoHandler(const CrossPromoFeed& feed, bool& updates_checked)
        : feed_(feed), updates_checked_(updates_checked) {}

    /// The fields every handler shares; `close_field` is the scene name of closeObject.
    template <typename T>
    static void describe_common(platform::Type<T>& t, const char* close_field);

private:
    std::optional<CrossPromoDescriptor> parse(const std::string& text) const;
    void start_update_check();
    platform::Sequence UpdateCheck(std::string url);
    platform::Sequence ProcessDownloaded(std::string text);
    platform::Sequence Display(bool replacing);
    void show(int index);
    std::string feed_url() const;
    template <typename... Args>
    void log_on(const Args&... args) const;

    const CrossPromoFeed& feed_;
    bool& updates_checked_;  // the class's own static flag
};

template <typename T>
void CrossPromoHandler::describe_common(platform::Type<T>& t, const char* close_field) {
    t.field("logOn", &CrossPromoHandler::logOn)
        .field("configFileUrl", &CrossPromoHandler::configFileUrl)
        .field("PromoImage", &CrossPromoHandler::PromoImage)
        .field("PlayBtn", &CrossPromoHandler::PlayBtn)
        .field(close_field, &CrossPromoHandler::closeObject)
        .field("randomNumberofApps", &CrossPromoHandler::randomNumberofApps)
        .field("id", &CrossPromoHandler::id);
}
