#pragma once
// Paints the 2D layer (UiFrame) with SDL_ttf text (DejaVu Sans) and plain shapes. Text is
// rendered white once per string and size and tinted when drawn; strings unused for a while
// are dropped, so a clock that changes every second does not pile up textures.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/window/GlUtil.h"
#include "app/window/SpriteBatch.h"
#include "app/window/UiLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace frontend {

class UiPainter {
public:
    static constexpr int64_t kKeepUnused = 120;  // frames a string's texture outlives its use
    static constexpr size_t kMaxStrings = 1024;

    ~UiPainter();
    /// Opens the font; false (text is then not drawn) when it cannot be read.
    bool init(const std::filesystem::path& font_file);
    void shutdown();
    bool has_font() const { return ok_; }

    /// Size in pixels of a line of text (an estimate without a font).
    Vec2 measure(std::string_view text, int px);
    /// Draws every element; `batch` must be begun over the screen's pixels.
    void draw(const UiFrame& frame, SpriteBatch& batch);
    /// One line of text aligned inside a rectangle, with a soft shadow for legibility.
    void text(SpriteBatch& batch, std::string_view text, int px, const Rect& rect, TextAnchor align,
              const Vec4& color, bool shadow = true);
    /// Ends a frame: drops textures of strings unused for kKeepUnused frames.
    void end_frame();
    size_t cached_strings() const { return cache_.size(); }

private:
    TTF_Font* font(int px);
    const GlTexture* texture_of(std::string_view text, int px);
    /// The texture of a runtime sprite, uploaded again when its pixels were replaced.
    const GlTexture* texture_of(const std::string& name, const platform::Sprite& sprite);
    void draw_sprite(SpriteBatch& batch, const UiElement& e);
    /// Drops the textures of strings last used before that frame.
    void evict(int64_t used_before);

    struct Cached {
        GlTexture texture;
        int64_t used = 0;
    };
    std::filesystem::path font_file_;
    bool ok_ = false;
    bool ttf_started_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Cached> cache_;
    struct CachedSprite {
        GlTexture texture;
        uint64_t revision = 0;
        int64_t used = 0;
    };
    std::unordered_map<std::string, CachedSprite> sprites_;
    int64_t frame_ = 0;
};

}  // namespace frontend
