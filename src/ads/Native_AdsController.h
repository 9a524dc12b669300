#pragma once
// A panel that shows one native advert of ad network A: headline, body, main image, ad-choices
// logo and a call-to-action button. A load runs when the panel is shown; the panel appears once
// an advert has come in.
#include <string>
#include <vector>

#include "platform/adsdk/AdSdkA.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

class Native_AdsController : public platform::Behaviour {
public:
    enum class AdStatus { FirstCall = 0, Loaded = 1, Progress = 2, Failed = 3 };

    /// Given by AdsIds_Zorv from the deployment config.
    static inline std::string nativeAdsID;

    bool unifiedNativeAdLoaded = false;
    platform::NativeAd nativeAd;     // the last one loaded
    platform::NativeAd newNativeAd;  // the one on display
    platform::Handle<platform::RawImage> iconTexture;
    platform::Handle<platform::RawImage> mainImage;
    platform::Handle<platform::RawImage> adChoice;
    platform::Handle<platform::Text> headline;
    platform::Handle<platform::Text> text_btn;
    platform::Handle<platform::Text> mainBodyText;
    platform::SceneObject installButton;
    AdStatus adStatus = AdStatus::FirstCall;
    std::vector<platform::SceneObject> images;
    platform::SceneObject nativePanel;

    void on_create() override;
    void on_enable() override;
    void on_update() override;
    /// Starts loading a native advert (not on devices where network A stays off).
    void RequestNativeAd();

    static void describe(platform::Type<Native_AdsController>& t);

private:
    void show_advert();
};
