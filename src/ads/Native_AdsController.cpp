/*
 * Loads a native advert when this object is enabled and fills the widgets from it. RequestNativeAd
 * starts the load, and its callbacks only record the outcome; on_update then sees
 * unifiedNativeAdLoaded and calls show_advert. There the newest handle, nativeAd, becomes the
 * displayed one, newNativeAd. adStatus keeps a second enabling from starting another load while
 * one is running.
 */
#include "ads/Native_AdsController.h"

#include <exception>

#include "ads/AdNetworkA.h"
#include "ads/AdsIds_Zorv.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace platform;

void Native_AdsController::describe(Type<Native_AdsController>& t) {
    t.field("iconTexture", &Native_AdsController::iconTexture)
        .field("mainImage", &Native_AdsController::mainImage)
        .field("adChoice", &Native_AdsController::adChoice)
        .field("headline", &Native_AdsController::headline)
        .field("text_btn", &Native_AdsController::text_btn)
        .field("mainBodyText", &Native_AdsController::mainBodyText)
        .field("installButton", &Native_AdsController::installButton)
        .field("images", &Native_AdsController::images)
        .field("nativePanel", &Native_AdsController::nativePanel)
        .field("adStatus", &Native_AdsController::adStatus)
        .field("unifiedNativeAdLoaded", &Native_AdsController::unifiedNativeAdLoaded)
        .op("RequestNativeAd", &Native_AdsController::RequestNativeAd)
        .reset([] { nativeAdsID.clear(); });
}

// Overrides any value set through the registered field, so a leftover Progress cannot block the
// first request.
void Native_AdsController::on_create() { adStatus = AdStatus::FirstCall; }

void Native_AdsController::on_enable() {
    if (nativePanel) nativePanel.set_active(false);
    if (adStatus != AdStatus::Progress) RequestNativeAd();
}

void Native_AdsController::RequestNativeAd() {
    // Leaves before adStatus changes, and nativePanel stays as on_enable left it, hidden.
    if (AdsIds_Zorv::IsHuwaieDevice) return;
    try {
        AdSdkA& a = world().service<AdSdkA>();
        if (nativeAd) a.destroy_native(nativeAd);
        adStatus = AdStatus::Progress;
        // The load can finish after this object is gone; the handle lets both callbacks notice.
        Handle<Native_AdsController> self(this);
        a.load_native(nativeAdsID, AdNetworkA::CreateAdRequest(),
                      {.loaded =
                           [self](NativeAd ad) {
                               if (!self) return;
                               self->adStatus = AdStatus::Loaded;
                               self->unifiedNativeAdLoaded = true;
                               self->nativeAd = ad;
                           },
                       .failed_to_load =
                           [self](const std::string&) {
                               if (self) self->adStatus = AdStatus::Failed;
                           }});
    } catch (const std::exception& e) {
        log_error("Native_AdsController: the native advert request failed: ", e.what());
    }
}

void Native_AdsController::on_update() {
    if (!unifiedNativeAdLoaded) return;
    // Cleared first, so an advert that throws while being shown is not tried again on every frame.
    unifiedNativeAdLoaded = false;
    try {
        show_advert();
    } catch (const std::exception& e) {
        log_error("Native_AdsController: showing the native advert failed: ", e.what());
    }
}

void Native_AdsController::show_advert() {
    AdSdkA& a = world().service<AdSdkA>();
    if (newNativeAd && newNativeAd != nativeAd) a.destroy_native(newNativeAd);
    newNativeAd = nativeAd;
    const std::optional<NativeAdAssets> assets = a.native_assets(newNativeAd);
    if (!assets) return;  // destroyed meanwhile
    // Widgets are optional, and with no images the old texture stays.
    if (!assets->images.empty() && mainImage) mainImage->texture = assets->images.front();
    if (headline) headline->text = assets->headline;
    if (text_btn) {
        text_btn->text = assets->call_to_action;
        // The click target is the parent of the text's object, not the label itself.
        a.register_call_to_action(newNativeAd, text_btn.object().parent());
    }
    if (adChoice) adChoice->texture = assets->ad_choices_texture;
    if (mainBodyText) mainBodyText->text = assets->body;
    // Done last, so the panel appears only after its contents are set.
    if (nativePanel) nativePanel.set_active(true);
}

MS_REGISTER_TYPE(Native_AdsController);
