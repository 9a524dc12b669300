/*
 * Turns a world's active canvases into a flat list of screen rectangles, each with the text,
 * colour and state needed to paint it or to react to a pointer. build_ui drives the work: a panel
 * gets its placement by name, Builder walks its objects and sorts the widgets into columns keyed
 * by anchor, place_column positions those columns, and the list is then assembled back to front.
 * Widgets get their size when built and their position only later, so panel backgrounds can be
 * measured only after the columns are placed. hit_test reads the finished list from its end, so
 * drawing order also decides which element gets the pointer.
 */
#include "app/window/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/ObjectData.h"
#include "platform/core/World.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchJoystick.h"
#include "platform/vehicle/VehiclePedal.h"
#include "platform/kits/MiniMap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace frontend {

using platform::SceneObject;

namespace {

// Design sizes in pixels of a 720-pixel-high screen.
constexpr float kMargin = 16.0f;
constexpr float kSpacing = 8.0f;
constexpr float kButtonWidth = 200.0f;  // menus and modal panels
constexpr float kButtonHeight = 44.0f;
constexpr float kHudButtonWidth = 120.0f;  // the play screen's controls
constexpr float kHudButtonHeight = 40.0f;
constexpr float kMiniMapSide = 190.0f;
constexpr float kBarWidth = 220.0f;
constexpr float kBarHeight = 18.0f;
constexpr float kRawImageSize = 64.0f;
constexpr float kStickRadius = 72.0f;
constexpr float kTouchButtonRadius = 38.0f;
constexpr int kTouchButtonsPerRow = 3;
constexpr Vec4 kButtonColor{0.16f, 0.20f, 0.28f, 0.92f};
constexpr Vec4 kCardColor{0.07f, 0.09f, 0.13f, 0.88f};
constexpr Vec4 kBackdropColor{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Vec4 kSliderColor{0.30f, 0.85f, 0.40f, 1.0f};

// One row of the table below: an exact panel name and the placement it gets.
struct Placement {
    const char* name;
    PanelPlacement p;
};
// The three values are the widgets' anchor, the buttons' anchor and the modal flag. No row here is
// modal, so a panel listed by name never dims the view, even when it holds buttons.
const Placement kPlacements[] = {
    {"GamePlayPanel", {TextAnchor::UpperLeft, TextAnchor::UpperRight, false}},
    {"InstructionPanel", {TextAnchor::LowerCenter, TextAnchor::LowerCenter, false}},
    {"InstructionPanel2", {TextAnchor::LowerCenter, TextAnchor::LowerCenter, false}},
    {"FreeModeDialog", {TextAnchor::UpperCenter, TextAnchor::UpperCenter, false}},
    {"EnemyBar", {TextAnchor::UpperCenter, TextAnchor::UpperCenter, false}},
    {"SelManager", {TextAnchor::UpperCenter, TextAnchor::UpperCenter, false}},
    {"TransGamePlay", {TextAnchor::LowerRight, TextAnchor::LowerRight, false}},
    {"TouchControls", {TextAnchor::LowerRight, TextAnchor::LowerRight, false}},
    {"TouchRig", {TextAnchor::LowerRight, TextAnchor::LowerRight, false}},
    {"VehiclePanel", {TextAnchor::LowerRight, TextAnchor::LowerRight, false}},
    {"VehicleCanvas", {TextAnchor::LowerRight, TextAnchor::LowerRight, false}},
    {"AirGamePlay", {TextAnchor::LowerRight, TextAnchor::LowerRight, false}},
    {"NewFlyingBtns", {TextAnchor::LowerRight, TextAnchor::LowerRight, false}},
    {"CreatureControls", {TextAnchor::LowerRight, TextAnchor::LowerRight, false}},
    // The menu's own panel leaves the middle to the popups shown over it (the daily reward).
    {"MainMenu", {TextAnchor::UpperCenter, TextAnchor::MiddleLeft, false}},
};

// The length test comes first because the subtraction is unsigned: for an s shorter than tail it
// would wrap around and substr would throw.
bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Both helpers rely on the anchors being numbered row by row, three to a row: value 5 gives column
// 5 % 3 = 2 and row 5 / 3 = 1.
int column_of(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int row_of(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// Replaces the colour's own alpha instead of multiplying it, so the caller has to pass the
// complete alpha.
Vec4 faded(Vec4 c, float alpha) { return {c.x, c.y, c.z, std::clamp(alpha, 0.0f, 1.0f)}; }

// A laid-out widget with the index of the panel it came from. Several panels can share a column,
// and the index lets build_ui find one panel's widgets again to size its background.
struct Item {
    UiElement e;
    int panel;
};

// Collects elements while the panels are walked. It keeps a reference to the measuring function,
// so it must not outlive the build_ui call that was given it. build_ui sets panel before each
// visit, and the widget methods stamp that value on what they add.
struct Builder {
    const TextMeasure& measure;
    float s;
    // The map is ordered, so columns are laid out and drawn in the same sequence each frame.
    // Within a column, widgets keep the order in which they were visited.
    std::map<int, std::vector<Item>> columns;  // by anchor
    std::vector<UiElement> joysticks, touch_buttons;
    int panel = 0;

    // Scales a design font size and keeps it at 1 or more: 20 at scale 1.5 gives 30.
    int px(int font_size) const { return std::max(1, static_cast<int>(std::lround(font_size * s))); }

    void text_widget(SceneObject o, const platform::Text& t, TextAnchor anchor) {
        UiElement e;
        e.kind = UiKind::Text;
        e.object = o;
        e.text = t.text;
        e.font_px = px(t.font_size);
        e.align = t.alignment;
        e.color = faded(t.color, t.visible_alpha());
        // An empty text is not measured and has no size, but it stays in the column: element_of
        // can still find it, and it still takes up a gap.
        const Vec2 size = t.text.empty() ? Vec2(0.0f) : measure(t.text, e.font_px);
        e.rect = {0, 0, size.x, size.y};
        columns[static_cast<int>(anchor)].push_back({e, panel});
    }

    void button_widget(SceneObject o, const platform::Button& b, TextAnchor anchor, bool modal) {
        UiElement e;
        e.kind = UiKind::Button;
        e.object = o;
        // A button that cannot be pressed is added all the same; it is only marked as not
        // interactive and dimmed further down.
        e.interactive = b.pressable();
        e.align = TextAnchor::MiddleCenter;
        e.color = kButtonColor;
        // An enabled image on the same object supplies the colour; otherwise the default button
        // colour stays.
        if (auto* img = o.get_component<platform::Image>(); img && img->is_active_and_enabled())
            e.color = faded(img->color, img->visible_alpha());
        // The label comes from a text component below the button, which is why visit does not walk
        // a button's children. With no such text, the object's name is shown at design size 20.
        if (auto* label = o.get_component_in_children<platform::Text>()) {
            e.text = label->text;
            e.font_px = px(label->font_size);
            e.text_color = faded(label->color, label->visible_alpha());
        } else {
            e.text = o.name();
            e.font_px = px(20);
        }
        // Has to follow the colour choices above, since it scales their alpha: the default 0.92
        // becomes 0.414.
        if (!e.interactive) e.color.w *= 0.45f, e.text_color.w *= 0.6f;
        const Vec2 label = measure(e.text, e.font_px);
        const float bw = modal ? kButtonWidth : kHudButtonWidth, bh = modal ? kButtonHeight : kHudButtonHeight;
        // The standard size is a minimum and a long label widens the button. At scale 1, a HUD
        // button with a label 110 wide becomes max(120, 110 + 24) = 134.
        e.rect = {0, 0, std::max(bw * s, label.x + 24.0f * s), std::max(bh * s, label.y + 10.0f * s)};
        columns[static_cast<int>(anchor)].push_back({e, panel});
    }

    void slider_widget(SceneObject o, const platform::Slider& sl, TextAnchor anchor) {
        UiElement e;
        e.kind = UiKind::Slider;
        e.object = o;
        e.value = sl.normalized_value();
        e.color = kSliderColor;
        e.interactive = sl.interactable && sl.is_active_and_enabled();
        e.rect = {0, 0, kBarWidth * s, kBarHeight * s};
        columns[static_cast<int>(anchor)].push_back({e, panel});
    }

    // The raw flag tells which class g really is. The casts below are unchecked, so the caller has
    // to pass the flag that matches the component.
    void image_widget(SceneObject o, const platform::Graphic& g, bool raw, TextAnchor anchor) {
        UiElement e;
        e.object = o;
        e.color = faded(g.color, g.visible_alpha());
        if (raw) {
            e.kind = UiKind::RawImage;
            e.text = static_cast<const platform::RawImage&>(g).texture;
            e.rect = {0, 0, kRawImageSize * s, kRawImageSize * s};
        } else {
            e.kind = UiKind::Image;
            e.text = static_cast<const platform::Image&>(g).sprite;
            e.value = static_cast<const platform::Image&>(g).fill_amount;
            e.rect = {0, 0, kBarWidth * s, kBarHeight * s};
            // A sprite made at run time (a downloaded icon) is drawn as a picture.
            const auto* sprites = e.text.empty() ? nullptr : o.world()->find_service<platform::Sprites>();
            // The assignment inside the condition is intended: e.sprite stays null when the name
            // is not found, and the element keeps its bar size. A found sprite gets a square of
            // 128 design pixels.
            if (sprites && (e.sprite = sprites->find(e.text)))
                e.rect = {0, 0, kRawImageSize * 2.0f * s, kRawImageSize * 2.0f * s};
        }
        columns[static_cast<int>(anchor)].push_back({e, panel});
    }

    // Sticks and touch buttons go into lists of their own with an empty rect, because build_ui
    // positions them by index and not in a column.
    void touch_joystick(SceneObject o, const platform::TouchJoystick& j) {
        UiElement e;
        e.kind = UiKind::Joystick;
        e.object = o;
        e.stick = j.stick();
        e.interactive = true;
        e.color = j.is_attached() ? Vec4(0.92f, 0.94f, 1.0f, 0.35f) : Vec4(0.6f, 0.6f, 0.6f, 0.25f);
        joysticks.push_back(e);
    }

    void touch_button(SceneObject o, const platform::TouchButton& b) {
        UiElement e;
        e.kind = UiKind::TouchButton;
        e.object = o;
        // The first non-empty name wins: the key, then the button, then the object's own name.
        e.text = !b.key.empty() ? b.key : !b.button.empty() ? b.button : o.name();
        e.font_px = px(18);
        e.align = TextAnchor::MiddleCenter;
        e.interactive = true;
        e.color = b.pressed() ? Vec4(1.0f, 1.0f, 1.0f, 0.6f) : Vec4(0.92f, 0.94f, 1.0f, 0.35f);
        touch_buttons.push_back(e);
    }

    // A car's on-screen pedal is held like a touch button: pressed while a finger is on it.
    void pedal(SceneObject o, const platform::VehiclePedal& p) {
        UiElement e;
        e.kind = UiKind::TouchButton;
        e.object = o;
        e.text = platform::pedal_role_name(p.role);
        e.font_px = px(18);
        e.align = TextAnchor::MiddleCenter;
        e.interactive = true;
        e.color = p.is_pressed() ? Vec4(1.0f, 1.0f, 1.0f, 0.6f) : Vec4(0.92f, 0.94f, 1.0f, 0.35f);
        touch_buttons.push_back(e);
    }

    /// One object of a panel: a widget, touch control, or a group whose children are visited.
    void visit(SceneObject o, const PanelPlacement& pl) {
        // An inactive object ends the walk here, so its whole subtree is left out.
        if (!o.active_in_hierarchy()) return;
        auto live = [](const platform::Behaviour* b) { return b && b->is_active_and_enabled(); };
        // The order of these tests matters, because the first match decides what the object
        // becomes and its children are not visited. A touch control that is not enabled falls
        // through to the later tests instead.
        if (auto* j = o.get_component<platform::TouchJoystick>(); live(j)) return touch_joystick(o, *j);
        if (auto* tb = o.get_component<platform::TouchButton>(); live(tb)) return touch_button(o, *tb);
        if (auto* vp = o.get_component<platform::VehiclePedal>(); live(vp)) return pedal(o, *vp);
        if (auto* b = o.get_component<platform::Button>()) return button_widget(o, *b, pl.buttons, pl.modal);
        // A disabled slider or text shows nothing, and the return keeps its children out as well.
        if (auto* sl = o.get_component<platform::Slider>()) {
            if (live(sl)) slider_widget(o, *sl, pl.widgets);
            return;
        }
        if (auto* t = o.get_component<platform::Text>()) {
            if (live(t)) text_widget(o, *t, pl.widgets);
            return;
        }
        // An image does not end the walk: its children are visited too and follow it in the
        // column.
        if (auto* img = o.get_component<platform::Image>(); live(img)) image_widget(o, *img, false, pl.widgets);
        else if (auto* raw = o.get_component<platform::RawImage>(); live(raw))
            image_widget(o, *raw, true, pl.widgets);
        for (int i = 0; i < o.child_count(); ++i) visit(o.child(i), pl);
    }
};

// Looks for an enabled button; disabled ones do not count, so they cannot make a panel modal.
bool has_button(SceneObject o) {
    for (auto* b : o.get_components_in_children<platform::Button>())
        if (b->is_active_and_enabled()) return true;
    return false;
}

/// Places a column's items at its anchor, within `area` (the screen less what is kept free).
/// A column taller than max_height wraps into more columns, away from the screen's edge.
void place_column(TextAnchor anchor, std::vector<Item>& items, const Rect& area, float gap,
                  float max_height) {
    // The items are first split into runs by height, then the runs are measured, and only then
    // placed, because a centred column needs the total width before its first run can be
    // positioned.
    std::vector<std::pair<size_t, size_t>> runs;  // [first, last) of each sub-column
    float height = 0.0f;
    size_t first = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const float h = items[i].e.rect.height;
        // The i > first test lets an item taller than max_height have a run to itself instead of
        // closing an empty one. With max_height 100, gap 8 and three items of 44, the sums are 44,
        // 96 and 148, so the runs are [0, 2) and [2, 3).
        if (i > first && height + gap + h > max_height) {
            runs.emplace_back(first, i);
            first = i;
            height = 0.0f;
        }
        // Right after a break i equals first, so a new run starts without a leading gap.
        height += (i > first ? gap : 0.0f) + h;
    }
    if (first < items.size()) runs.emplace_back(first, items.size());

    std::vector<float> widths;
    float total_width = 0.0f;
    for (auto [a, b] : runs) {
        float w = 0.0f;
        for (size_t i = a; i < b; ++i) w = std::max(w, items[i].e.rect.width);
        widths.push_back(w);
        total_width += w;
    }
    // The empty case is handled apart because size() - 1 is unsigned and would wrap around.
    total_width += gap * static_cast<float>(runs.empty() ? 0 : runs.size() - 1);

    const int col = column_of(anchor), row = row_of(anchor);
    // x is the left edge of the next run for left and centred columns, but the right edge for
    // right-hand ones.
    float x = col == 0 ? area.x : col == 1 ? area.x + (area.width - total_width) * 0.5f : area.x + area.width;
    for (size_t k = 0; k < runs.size(); ++k) {
        const auto [a, b] = runs[k];
        float h = 0.0f;
        for (size_t i = a; i < b; ++i) h += items[i].e.rect.height + (i > a ? gap : 0.0f);
        // Each run is aligned by its own height, so in a lower row a short run ends at the same
        // bottom line as a full one.
        float y = row == 0 ? area.y : row == 1 ? area.y + (area.height - h) * 0.5f : area.y + area.height - h;
        const float left = col == 2 ? x - widths[k] : x;
        for (size_t i = a; i < b; ++i) {
            Rect& r = items[i].e.rect;
            // Narrower items follow the column's side within the run: flush left, centred or flush
            // right.
            r.x = col == 0 ? left : col == 1 ? left + (widths[k] - r.width) * 0.5f : left + widths[k] - r.width;
            r.y = y;
            y += r.height + gap;
        }
        // Right-hand runs grow towards the left. With the edge at 1264, a width of 120 and a gap
        // of 8, the first run starts at 1144 and the next one ends at 1136.
        x = col == 2 ? left - gap : x + widths[k] + gap;
    }
}

}  // namespace

// Ten bytes at 20 px give 110 by 25. An empty text has no width but keeps the line height.
Vec2 estimate_text(std::string_view text, int font_px) {
    return {0.55f * static_cast<float>(font_px) * static_cast<float>(text.size()),
            1.25f * static_cast<float>(font_px)};
}

PanelPlacement placement_of(std::string_view panel_name, bool with_button) {
    // An exact name goes before the suffix rule, and both go before the button rule. So a panel
    // called PauseButtons would sit at the lower right and not be modal, although it holds
    // buttons.
    for (const Placement& p : kPlacements)
        if (panel_name == p.name) return p.p;
    // Sets of on-screen controls go with the others at the bottom right.
    if (ends_with(panel_name, "Controls") || ends_with(panel_name, "Btns") || ends_with(panel_name, "Buttons"))
        return {TextAnchor::LowerRight, TextAnchor::LowerRight, false};
    // The only branch that yields a modal panel, and the only one that uses the centre anchor.
    // build_ui depends on this pairing when it draws the centre column above the backdrop.
    if (with_button) return {TextAnchor::MiddleCenter, TextAnchor::MiddleCenter, true};
    return {TextAnchor::UpperCenter, TextAnchor::UpperCenter, false};
}

UiFrame build_ui(platform::World& world, int width, int height, const TextMeasure& measure) {
    UiFrame f;
    f.width = width;
    f.height = height;
    // Only the height sets the scale: 1080 gives 1.5, while 300 would give 0.42 and is raised to
    // 0.5.
    f.scale = std::max(0.5f, static_cast<float>(height) / 720.0f);
    const float s = f.scale, m = kMargin * s;
    // The values follow the order of Builder's members, so a member added in the middle has to be
    // added here too.
    Builder b{measure, s, {}, {}, {}, 0};

    // What is remembered about a panel until its background can be drawn. back points at a
    // component of the world and is used only within this call.
    struct PanelInfo {
        SceneObject object;
        PanelPlacement placement;
        const platform::Graphic* back = nullptr;
    };
    std::vector<PanelInfo> panels;
    for (SceneObject root : world.roots()) {
        // Only active roots named or tagged Canvas count, and each of their active direct children
        // is treated as a panel.
        if (!root.active_in_hierarchy() || !(root.name() == "Canvas" || root.compare_tag("Canvas"))) continue;
        for (int i = 0; i < root.child_count(); ++i) {
            SceneObject panel = root.child(i);
            if (!panel.active_in_hierarchy()) continue;
            PanelInfo info{panel, placement_of(panel.name(), has_button(panel)), nullptr};
            // This is the index the panel will have after the push_back below. Skipping that push
            // for some panel would attach later widgets to the wrong background.
            b.panel = static_cast<int>(panels.size());
            // A panel that is itself a widget is visited whole, so that its own component is laid
            // out. Enabled state is not tested here; visit decides that.
            const bool self_widget = panel.get_component<platform::Button>() ||
                                     panel.get_component<platform::Slider>() ||
                                     panel.get_component<platform::Text>() ||
                                     panel.get_component<platform::TouchJoystick>() ||
                                     panel.get_component<platform::TouchButton>();
            if (self_widget) {
                b.visit(panel, info.placement);
            } else {
                // A panel's own image is its background, not a widget of its column.
                if (auto* img = panel.get_component<platform::Image>(); img && img->is_active_and_enabled())
                    info.back = img;
                else if (auto* raw = panel.get_component<platform::RawImage>(); raw && raw->is_active_and_enabled())
                    info.back = raw;
                for (int c = 0; c < panel.child_count(); ++c) b.visit(panel.child(c), info.placement);
            }
            panels.push_back(info);
        }
    }

    // Touch controls: sticks along the bottom-left, buttons in rows from the bottom-right.
    const float R = kStickRadius * s, r = kTouchButtonRadius * s;
    // At scale 1 on a 720-pixel-high screen a stick is 144 wide: the first sits at x 16, y 560,
    // and the second at x 176.
    for (size_t i = 0; i < b.joysticks.size(); ++i)
        b.joysticks[i].rect = {m + static_cast<float>(i) * (2.0f * R + m), height - m - 2.0f * R, 2.0f * R, 2.0f * R};
    for (size_t i = 0; i < b.touch_buttons.size(); ++i) {
        // Column 0 is the rightmost and row 0 the lowest, so index 4 lands in column 1 of row 1,
        // up and to the left of the first button.
        const int col = static_cast<int>(i) % kTouchButtonsPerRow, row = static_cast<int>(i) / kTouchButtonsPerRow;
        b.touch_buttons[i].rect = {width - m - 2.0f * r - static_cast<float>(col) * (2.0f * r + m * 0.5f),
                                   height - m - 2.0f * r - static_cast<float>(row) * (2.0f * r + m * 0.5f),
                                   2.0f * r, 2.0f * r};
    }
    // Division rounded up: 4 buttons give (4 + 2) / 3 = 2 rows, and none gives 0.
    const int touch_rows = (static_cast<int>(b.touch_buttons.size()) + kTouchButtonsPerRow - 1) / kTouchButtonsPerRow;
    // Height kept free for those rows: at scale 1, two rows take 2 * (76 + 8) = 168.
    const float lower_right_reserve = touch_rows > 0 ? touch_rows * (2.0f * r + m * 0.5f) : 0.0f;

    // The minimap takes the top-right corner when it is shown; the HUD's buttons go beside it.
    if (auto* map = world.find_first<platform::MiniMap>(); map && map->is_active_and_enabled()) {
        // Rounded so that the inset has a whole number of pixels per side. Without an active map
        // f.minimap keeps its zero width, which is tested below.
        const float side = std::round(kMiniMapSide * s);
        f.minimap = {width - m - side, m, side, side};
    }
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    for (auto& [anchor, items] : b.columns) {
        const auto a = static_cast<TextAnchor>(anchor);
        // A fresh area for each column, so the cuts made for one corner do not affect the others.
        // Less height lifts the lower-right column above the touch buttons, and less width moves
        // the upper-right one to the left of the minimap.
        Rect area{m, m, W - 2.0f * m, H - 2.0f * m};
        if (a == TextAnchor::LowerRight) area.height -= lower_right_reserve;
        if (a == TextAnchor::UpperRight && f.minimap.width > 0.0f) area.width -= f.minimap.width + m;
        // Corners share the screen's height with the corner below or above them.
        const float max_h = row_of(a) == 1 ? area.height : H * 0.5f - m;
        // At scale 1 and height 720, an upper or lower column may be 360 - 16 = 344 high. Seven
        // buttons of 40 with gaps of 8 take 328 and fit; an eighth starts a new sub-column.
        place_column(a, items, area, kSpacing * s, max_h);
    }

    // Drawing order: backgrounds, the HUD columns, touch controls; then the dimmed view, the
    // modal panels' cards and the centred column; the immediate-mode GUI on top.
    auto panel_back = [&](size_t p) {
        // The union of the panel's item rects, taken over all columns because its widgets and
        // buttons may stand at different anchors. It is meaningful only after place_column has set
        // the positions.
        Rect bounds{0, 0, 0, 0};
        bool any = false;
        for (auto& [anchor, items] : b.columns)
            for (const Item& it : items) {
                if (it.panel != static_cast<int>(p) || it.e.rect.height <= 0.0f) continue;
                const Rect& r0 = it.e.rect;
                // The first item seeds the bounds; starting from the zero rect would stretch the
                // background to the screen's corner.
                if (!any) bounds = r0;
                const float x0 = std::min(bounds.x, r0.x), y0 = std::min(bounds.y, r0.y);
                const float x1 = std::max(bounds.x + bounds.width, r0.x + r0.width);
                const float y1 = std::max(bounds.y + bounds.height, r0.y + r0.height);
                bounds = {x0, y0, x1 - x0, y1 - y0};
                any = true;
            }
        // A panel with nothing visible in the columns gets no background. Touch controls are not
        // counted, as they are kept outside the columns.
        if (!any) return;
        const PanelInfo& info = panels[p];
        // Without an image of its own, a panel gets a card only when it is modal.
        if (!info.back && !info.placement.modal) return;
        UiElement e;
        e.kind = UiKind::PanelBack;
        e.object = info.object;
        e.color = info.back ? faded(info.back->color, info.back->visible_alpha()) : kCardColor;
        const float pad = 20.0f * s;
        e.rect = {bounds.x - pad, bounds.y - pad, bounds.width + 2 * pad, bounds.height + 2 * pad};
        f.elements.push_back(e);
    };
    const int middle = static_cast<int>(TextAnchor::MiddleCenter);
    bool any_modal = false;
    // Backgrounds of the other panels go in now, while the modal ones wait until the backdrop is
    // in the list.
    for (size_t p = 0; p < panels.size(); ++p) {
        if (panels[p].placement.modal) any_modal = true;
        else panel_back(p);
    }
    for (auto& [anchor, items] : b.columns)
        if (anchor != middle)
            for (Item& it : items) f.elements.push_back(std::move(it.e));
    for (UiElement& e : b.joysticks) f.elements.push_back(std::move(e));
    for (UiElement& e : b.touch_buttons) f.elements.push_back(std::move(e));
    // One backdrop serves however many modal panels are open. It covers the whole screen and comes
    // after the HUD and touch controls, so hit_test reaches it before them and they get no
    // pointer.
    if (any_modal) {
        UiElement e;
        e.kind = UiKind::Backdrop;
        e.color = kBackdropColor;
        e.rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        f.elements.push_back(e);
    }
    for (size_t p = 0; p < panels.size(); ++p)
        if (panels[p].placement.modal) panel_back(p);
    if (auto it = b.columns.find(middle); it != b.columns.end())
        for (Item& item : it->second) f.elements.push_back(std::move(item.e));

    // These items come last and so lie above even a modal panel. Their rects and font sizes are
    // taken as given, without the scale, and their object stays empty.
    if (auto* gui = world.find_service<platform::Gui>())
        for (const platform::GuiItem& g : gui->drawn()) {
            UiElement e;
            e.kind = g.kind == platform::GuiKind::Label    ? UiKind::GuiLabel
                     : g.kind == platform::GuiKind::Button ? UiKind::GuiButton
                                                           : UiKind::GuiTexture;
            e.rect = g.rect;
            e.text = g.text;
            e.font_px = std::max(1, g.font_size);
            e.align = g.alignment;
            e.interactive = g.kind == platform::GuiKind::Button;
            e.color = e.kind == UiKind::GuiButton ? kButtonColor : Vec4(1.0f);
            f.elements.push_back(std::move(e));
        }
    return f;
}

// Kinds that are not listed let the pointer through to what lies below. A tap on a modal card
// beside its buttons therefore ends at the backdrop, and a new control kind has to be added here
// to receive taps.
bool blocks_pointer(UiKind kind) {
    switch (kind) {
        case UiKind::Backdrop:
        case UiKind::Button:
        case UiKind::Slider:
        case UiKind::Joystick:
        case UiKind::TouchButton:
        case UiKind::GuiButton: return true;
        default: return false;
    }
}

// Walks from the last drawn element to the first. The result may be an element that is not
// interactive, so the caller has to check that flag. It points into frame.elements and is valid
// only while that list is unchanged.
const UiElement* hit_test(const UiFrame& frame, float x, float y) {
    for (auto it = frame.elements.rbegin(); it != frame.elements.rend(); ++it) {
        if (!blocks_pointer(it->kind)) continue;
        if (it->rect.contains(x, y)) return &*it;
    }
    return nullptr;
}

const UiElement* element_of(const UiFrame& frame, SceneObject object) {
    // The test for a non-null object matters because backdrops and GUI items carry an empty one,
    // which an empty argument would otherwise match.
    for (const UiElement& e : frame.elements)
        if (e.object == object && object) return &e;
    return nullptr;
}

}  // namespace frontend
