/*
 * Paints a finished UiFrame through a SpriteBatch and keeps the textures made from strings and
 * run-time sprites between frames. draw walks the elements in list order, while text and
 * draw_sprite fetch their textures from two caches that mark each use with the current frame
 * number. end_frame advances that number and drops entries left unused too long, so it belongs
 * after each drawn frame. Without a usable font, shapes are still drawn, texts are skipped and
 * measure falls back to an estimate. The caller begins and flushes the batch.
 */
#include "app/window/UiPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace frontend {

namespace {

constexpr int kMinPx = 6, kMaxPx = 160;

int column_of(TextAnchor a) { return static_cast<int>(a) % 3; }
int row_of(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

UiPainter::~UiPainter() { shutdown(); }

bool UiPainter::init(const std::filesystem::path& font_file) {
    font_file_ = font_file;
    // TTF_Init counts its calls, so a repeated init must not start it again: shutdown calls
    // TTF_Quit just once.
    if (!ttf_started_) {
        if (TTF_Init() != 0) {
            platform::log_warning("window: the text library did not start (", TTF_GetError(),
                                  "); texts are not drawn");
            return false;
        }
        ttf_started_ = true;
    }
    // Opening size 16 serves as the test of whether the font file can be used at all.
    ok_ = font(16) != nullptr;
    if (!ok_)
        platform::log_warning("window: cannot open the font ", font_file.string(), " (", TTF_GetError(),
                              "); texts are not drawn. Install fonts-dejavu-core.");
    return ok_;
}

void UiPainter::shutdown() {
    for (auto& [k, c] : cache_) free_texture(c.texture);
    cache_.clear();
    for (auto& [k, c] : sprites_) free_texture(c.texture);
    sprites_.clear();
    // Fonts have to be closed before TTF_Quit. Null entries are sizes that failed to open.
    for (auto& [px, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (ttf_started_) TTF_Quit();
    ttf_started_ = false;
    ok_ = false;
}

TTF_Font* UiPainter::font(int px) {
    // Clamped before the lookup, so requests for 200 and 160 share one font.
    px = std::clamp(px, kMinPx, kMaxPx);
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font_file_.string().c_str(), px);
    // A failed open is stored as null too, so the file is not tried again for that size on each
    // call.
    fonts_.emplace(px, f);
    return f;
}

Vec2 UiPainter::measure(std::string_view text, int px) {
    if (!ok_ || text.empty()) return estimate_text(text, px);
    TTF_Font* f = font(px);
    int w = 0, h = 0;
    // The copy into a std::string supplies the terminating zero that SDL_ttf needs and a
    // string_view does not promise.
    if (!f || TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return estimate_text(text, px);
    return {static_cast<float>(w), static_cast<float>(h)};
}

const GlTexture* UiPainter::texture_of(std::string_view text, int px) {
    if (!ok_ || text.empty()) return nullptr;
    px = std::clamp(px, kMinPx, kMaxPx);
    // The separator keeps size and text apart: without it, size 12 with "3a" and size 123 with "a"
    // would share a key. Colour is not part of the key, since the glyphs are rendered white and
    // tinted when drawn.
    std::string key = std::to_string(px);
    key += '\x1f';
    key += text;
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.used = frame_;
        return &it->second.texture;
    }
    // Entries used in this frame carry used == frame_ and survive, because queued quads may still
    // refer to their textures. The cache can therefore exceed kMaxStrings within a frame.
    if (cache_.size() >= kMaxStrings) evict(frame_);  // a flood of new strings: keep this frame's
    TTF_Font* f = font(px);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::string(text).c_str(), white);
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    Cached c;
    // Rows may be padded, so the row length is passed in pixels: the pitch in bytes divided by 4
    // bytes per pixel.
    c.texture = make_texture(rgba->pixels, rgba->w, rgba->h, false, rgba->pitch / 4);
    c.used = frame_;
    SDL_FreeSurface(rgba);
    return &cache_.emplace(std::move(key), c).first->second.texture;
}

void UiPainter::text(SpriteBatch& batch, std::string_view str, int px, const Rect& r, TextAnchor align,
                     const Vec4& color, bool shadow) {
    if (color.w <= 0.0f) return;
    const GlTexture* t = texture_of(str, px);
    if (!t) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    // Nothing is clipped: a centred text wider than the rect sticks out equally on both sides.
    const float x = column_of(align) == 0 ? r.x : column_of(align) == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    const float y = row_of(align) == 0 ? r.y : row_of(align) == 1 ? r.y + (r.height - h) * 0.5f : r.y + r.height - h;
    // Whole pixels keep the glyph texture's texels aligned with the screen.
    const float xs = std::round(x), ys = std::round(y);
    if (shadow) {
        // The offset grows with the font, 3 pixels at 40 px, and is at least 1. The shadow is
        // drawn first so that it lies under the text.
        const float o = std::max(1.0f, std::round(static_cast<float>(px) / 16.0f));
        batch.rect(t->id, xs + o, ys + o, w, h, Vec4(0.0f, 0.0f, 0.0f, 0.6f * color.w));
    }
    batch.rect(t->id, xs, ys, w, h, color);
}

void UiPainter::draw(const UiFrame& frame, SpriteBatch& b) {
    const float s = frame.scale;
    const GLuint white = b.white(), disc = b.disc();
    for (const UiElement& e : frame.elements) {
        const Rect& r = e.rect;
        switch (e.kind) {
            case UiKind::Backdrop:
            case UiKind::PanelBack:
            // A raw image appears as a plain rectangle in its colour; its texture name is not used
            // here.
            case UiKind::RawImage: b.rect(white, r.x, r.y, r.width, r.height, e.color); break;
            case UiKind::GuiTexture: b.rect(white, r.x, r.y, r.width, r.height, Vec4(0.8f, 0.8f, 0.85f, 0.5f)); break;
            case UiKind::Text: text(b, e.text, e.font_px, r, e.align, e.color); break;
            case UiKind::GuiLabel: text(b, e.text, e.font_px, r, e.align, e.color); break;
            case UiKind::Button:
            case UiKind::GuiButton: {
                b.rect(white, r.x, r.y, r.width, r.height, e.color);
                const Vec4 edge(1.0f, 1.0f, 1.0f, 0.25f * e.color.w);
                b.rect(white, r.x, r.y, r.width, std::max(1.0f, 2.0f * s), edge);
                text(b, e.text, e.font_px, r, TextAnchor::MiddleCenter, e.text_color);
                break;
            }
            // An image without a run-time sprite continues into the slider's case and is drawn as
            // a bar; the kind test there leaves out the knob.
            case UiKind::Image:
                if (e.sprite) {
                    draw_sprite(b, e);
                    break;
                }
                [[fallthrough]];
            case UiKind::Slider: {
                b.rect(white, r.x, r.y, r.width, r.height, Vec4(0.0f, 0.0f, 0.0f, 0.45f * std::max(0.3f, e.color.w)));
                b.rect(white, r.x, r.y, r.width * std::clamp(e.value, 0.0f, 1.0f), r.height, e.color);
                if (e.kind == UiKind::Slider) {
                    const float k = r.height * 1.4f;
                    b.rect(disc, r.x + r.width * e.value - k * 0.5f, r.y + (r.height - k) * 0.5f, k, k, Vec4(1.0f));
                }
                break;
            }
            case UiKind::Joystick: {
                b.rect(disc, r.x, r.y, r.width, r.height, e.color);
                const float knob = r.width * 0.42f;
                const float cx = r.x + r.width * 0.5f + e.stick.x * r.width * 0.3f;
                // The minus sign turns a stick's upward y into the screen's downward y. Full
                // deflection moves the knob by 0.3 of the size, 43 pixels on a stick of 144.
                const float cy = r.y + r.height * 0.5f - e.stick.y * r.height * 0.3f;
                b.rect(disc, cx - knob * 0.5f, cy - knob * 0.5f, knob, knob, Vec4(1.0f, 1.0f, 1.0f, 0.7f));
                break;
            }
            case UiKind::TouchButton:
                b.rect(disc, r.x, r.y, r.width, r.height, e.color);
                text(b, e.text, e.font_px, r, TextAnchor::MiddleCenter, Vec4(1.0f));
                break;
        }
    }
}

const GlTexture* UiPainter::texture_of(const std::string& name, const platform::Sprite& sprite) {
    // The lookup creates an empty entry for a new name. Its id of 0 triggers the first upload, and
    // a changed revision replaces the picture later.
    CachedSprite& c = sprites_[name];
    if (c.texture.id == 0 || c.revision != sprite.revision) {
        free_texture(c.texture);
        c.texture = make_texture(sprite.rgba.data(), sprite.width, sprite.height, false);
        c.revision = sprite.revision;
    }
    c.used = frame_;
    return c.texture.id ? &c.texture : nullptr;
}

void UiPainter::draw_sprite(SpriteBatch& b, const UiElement& e) {
    const GlTexture* t = texture_of(e.text, *e.sprite);
    if (!t) return;
    // Fitted into the element's square, keeping the picture's proportions, about its pivot.
    const Rect& r = e.rect;
    // The smaller ratio makes both sides fit: 256 by 128 in a square of 128 gives k = 0.5 and a
    // picture of 128 by 64.
    const float k = std::min(r.width / static_cast<float>(t->width), r.height / static_cast<float>(t->height));
    const float w = static_cast<float>(t->width) * k, h = static_cast<float>(t->height) * k;
    const float x = r.x + r.width * 0.5f - w * e.sprite->pivot.x;
    // The pivot's y counts from the bottom, hence 1 - y: with y = 0 the picture stands on the
    // square's middle line.
    const float y = r.y + r.height * 0.5f - h * (1.0f - e.sprite->pivot.y);
    b.rect(t->id, x, y, w, h, e.color);
}

void UiPainter::end_frame() {
    ++frame_;
    // An entry last used in frame n goes once frame_ reaches n + kKeepUnused + 1.
    evict(frame_ - kKeepUnused);
}

// Removes entries strictly older than the given frame from both caches. Pointers returned by
// texture_of for those entries are invalid afterwards.
void UiPainter::evict(int64_t used_before) {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.used < used_before) {
            free_texture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.used < used_before) {
            free_texture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
