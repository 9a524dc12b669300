/*
 * Turns JSON text into staged objects and gathers errors instead of stopping at the first.
 * SceneBuilder walks the document, creates objects and components, and queues their field values,
 * which are loaded only once the whole tree stands. If an error was recorded, the staged roots are
 * discarded and the caller gets nothing. TemplateLibrary supplies parsed templates by name. The
 * queued values are pointers into its JSON and into the caller's document, so neither may change
 * while a build runs.
 */
#include "platform/scene/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/core/WorldDetail.h"

namespace platform {

namespace {
// Bounds the recursion of build_object(). A template's root is built one level deeper than the
// instance that names it, so templates use up levels as well as children do.
constexpr int kMaxDepth = 64;
// A key outside these sets is reported as an error, so a misspelled key fails the load instead of
// being ignored. A new key has to be added here as well as handled in build_object().
const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale",
    "components", "children", "template", "overrides"};
const std::set<std::string, std::less<>> kComponentKeys = {"type", "enabled", "fields"};
const std::set<std::string, std::less<>> kOverrideKeys = {"object", "component", "fields"};

std::string join_path(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The parts are views into `path` and live only as long as its text. "a/b" gives "a" and "b",
// "a//b" has an empty part in the middle, and a slash at the end adds nothing: "a/" gives just
// "a".
std::vector<std::string_view> split_path(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}
}  // namespace

std::string LoadError::to_string() const {
    std::string out = file;
    if (!object.empty()) out += ": " + object;
    if (!field.empty()) out += ": " + field;
    return out + ": " + message;
}

std::optional<Json> parse_json_text(std::string_view text, std::string& error) {
    // With exceptions off, the parser marks bad input by returning a discarded value, so good
    // input needs one pass and no try block.
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_discarded()) return j;
    // Parse again with exceptions only to learn where it broke. Every kind of JSON error is
    // caught: a number too large for a double ("1e999") is an out_of_range, not a parse_error.
    try {
        const Json unused = Json::parse(text);
        (void)unused;
    } catch (const Json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    // Reached only if the second parse does not throw; the caller still gets a reason.
    error = "not valid JSON";
    return std::nullopt;
}

std::optional<Json> read_json_file(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    // Straight into one buffer: the level scene is over a megabyte, and a stringstream would
    // grow and then copy it.
    std::string text;
    std::error_code ec;
    // Only a regular file has a size to trust (a directory's "end" can be anywhere).
    const uintmax_t size =
        std::filesystem::is_regular_file(file, ec) ? std::filesystem::file_size(file, ec) : 0;
    if (!ec && size > 0) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), static_cast<std::streamsize>(size));
        // gcount() is what really arrived, so a file that shrank after its size was taken leaves
        // no run of zero bytes at the end of the text.
        text.resize(static_cast<size_t>(in.gcount()));
    }
    // Not a regular file, or it grew meanwhile: whatever is left, the plain way.
    if (!in.bad() && in.peek() != std::ifstream::traits_type::eof()) {
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Only a real read failure sets the bad bit. Coming to the end early sets other flags and is
    // not an error here.
    if (in.bad()) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return parse_json_text(text, error);
}

// The cache is keyed by name alone, so old entries would otherwise answer for templates of the
// same name in the new folder. Pointers handed out by get() end here.
void TemplateLibrary::set_dir(std::filesystem::path dir) {
    dir_ = std::move(dir);
    cache_.clear();
}

std::filesystem::path TemplateLibrary::file_of(std::string_view name) const {
    return dir_ / (std::string(name) + ".json");
}

// Brings file text and set_text() to the same form: either json is set, or error says why not.
// Valid JSON that is not an object, such as [1], becomes an error here, and a parse message gets
// the template's name put in front.
TemplateLibrary::Parsed TemplateLibrary::checked(std::string_view name, std::optional<Json> j,
                                                 std::string err) {
    Parsed parsed;
    if (j && !j->is_object()) {
        err = "template '" + std::string(name) + "' must hold one object";
        j.reset();
    } else if (!j) {
        err = "template '" + std::string(name) + "': " + err;
    }
    parsed.json = std::move(j);
    parsed.error = std::move(err);
    return parsed;
}

void TemplateLibrary::set_text(std::string_view name, std::string_view text) {
    std::string err;
    std::optional<Json> j = parse_json_text(text, err);
    // Replaces whatever get() may have cached from the file. Broken text is stored too, so later
    // lookups report its error and do not fall back to the file.
    cache_.insert_or_assign(std::string(name), checked(name, std::move(j), std::move(err)));
}

// On a cache miss, checks the name, then that the file exists, then parses it. Failures are cached
// as well, so a file added after a failed lookup is not noticed until the cache is cleared or the
// name is set. The returned pointer leads into a map node, which stays put when other templates
// are added; it holds until its entry is replaced or the cache is cleared.
const Json* TemplateLibrary::get(std::string_view name, std::string& error) {
    auto it = cache_.find(name);
    if (it == cache_.end()) {
        Parsed parsed;
        // Both kinds of slash are refused on every platform, so a name does not work on one system
        // and mean a folder on another. Names given through set_text() are found in the cache
        // first and do not come through here.
        const bool safe_name = !name.empty() && name.find('/') == std::string_view::npos &&
                               name.find('\\') == std::string_view::npos && name != "." &&
                               name != "..";
        if (!safe_name) {
            parsed.error = "a template name is a plain file name without folders";
        } else if (std::error_code ec; !std::filesystem::exists(file_of(name), ec)) {
            parsed.error = "no template '" + std::string(name) + "' (looked for " +
                           file_of(name).string() + ")";
        } else {
            std::string err;
            std::optional<Json> j = read_json_file(file_of(name), err);
            parsed = checked(name, std::move(j), std::move(err));
        }
        it = cache_.emplace(std::string(name), std::move(parsed)).first;
    }
    if (!it->second.json) {
        error = it->second.error;
        return nullptr;
    }
    return &*it->second.json;
}

std::vector<std::string> TemplateLibrary::names() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir_, ec)) return out;
    std::filesystem::directory_iterator it(dir_, ec), end;
    // Stepping with an error code does not throw. If listing breaks off midway, the problem is
    // logged below and the names found so far are still returned.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind) && it->path().extension() == ".json")
            out.push_back(it->path().stem().string());
    }
    if (ec) log_error("templates: cannot list ", dir_.string(), ": ", ec.message());
    // The file system promises no order, so sorting gives callers the same list each time.
    std::sort(out.begin(), out.end());
    return out;
}

// The map is made on first use, so handlers can be registered from static initialisers in other
// source files whatever order those run in. Being a std::map, it also sets the order in which
// handlers run: by key, not by place in the scene file.
std::map<std::string, SceneSectionHandler>& SceneBuilder::sections() {
    static std::map<std::string, SceneSectionHandler> s;
    return s;
}

// One file being read: a scene, or one template instance.
struct SceneBuilder::Context : LoadContext {
    SceneBuilder* builder = nullptr;
    std::string file;
    bool is_template = false;
    // A scene's roots are added one by one as they are built, a template's root once its whole
    // tree is done. resolve() starts from what is here.
    std::vector<SceneObject> roots;  // scene roots, or the template's root

    // Follows names downwards to one object and refuses to choose between siblings of the same
    // name. In a scene the first part names a root. In a template the root is implied: if it is
    // called Tank, "Turret/Gun" starts at Tank's child Turret, and "." is Tank itself.
    SceneObject resolve(std::string_view path, std::string& error) override {
        if (path.empty()) {
            error = "empty object path";
            return {};
        }
        const auto parts = split_path(path);
        std::vector<SceneObject> candidates;
        size_t first = 0;
        if (is_template) {
            if (roots.empty()) return {};
            if (path == ".") return roots.front();
            candidates = {roots.front()};
        } else {
            for (const SceneObject& r : roots)
                if (r.name() == parts[0]) candidates.push_back(r);
            first = 1;
            if (candidates.size() > 1) {
                error = "path '" + std::string(path) + "' is ambiguous: two roots are named '" +
                        std::string(parts[0]) + "'";
                return {};
            }
        }
        if (candidates.empty()) {
            error = "no object at path '" + std::string(path) + "'";
            return {};
        }
        SceneObject at = candidates.front();
        for (size_t i = first; i < parts.size(); ++i) {
            SceneObject next;
            // Goes through all the children instead of stopping at the first match, so that a
            // duplicate name is reported rather than settled by child order.
            int matches = 0;
            for (int c = 0; c < at.child_count(); ++c)
                if (at.child(c).name() == parts[i]) {
                    if (!matches) next = at.child(c);
                    ++matches;
                }
            if (matches > 1) {
                error = "path '" + std::string(path) + "' is ambiguous: '" + at.path() +
                        "' has two children named '" + std::string(parts[i]) + "'";
                return {};
            }
            if (!next) {
                error = "no object at path '" + std::string(path) + "'";
                return {};
            }
            at = next;
        }
        return at;
    }

    // Asks for the parsed template, so the check also fills the cache, and a file that is there
    // but does not hold one JSON object counts as missing.
    bool template_exists(std::string_view name, std::string& error) override {
        return builder->templates_.get(name, error) != nullptr;
    }
};

// Defined here, where Context is complete: the header only declares it, and destroying the
// unique_ptrs in contexts_ needs its full definition.
SceneBuilder::~SceneBuilder() = default;

SceneBuilder::SceneBuilder(World& world, TemplateLibrary& templates)
    : world_(world), templates_(templates) {}

// Each context is its own allocation, kept until the builder goes, so a reference stays good when
// the vector grows. That matters because nested templates add contexts while an outer one is in
// use, and queued fields point to them.
SceneBuilder::Context& SceneBuilder::new_context(std::string file, bool is_template) {
    auto owner = std::make_unique<Context>();
    owner->builder = this;
    owner->file = std::move(file);
    owner->is_template = is_template;
    contexts_.push_back(std::move(owner));
    return *contexts_.back();
}

void SceneBuilder::error(const Context& ctx, const std::string& object, const std::string& field,
                         const std::string& message) {
    errors_.push_back({ctx.file, object, field, message});
}

// Creates the objects, then loads their fields, then lets the section handlers check their parts,
// carrying on past errors so that one run reports as many as it can. On success the roots are
// still only staged, and the caller has to adopt or discard them.
std::optional<std::vector<SceneObject>> SceneBuilder::build_scene(const Json& doc,
                                                                  const std::string& file) {
    Context& ctx = new_context(file, false);

    if (!doc.is_object()) {
        error(ctx, "", "", "a scene file holds one JSON object with \"objects\"");
        return std::nullopt;
    }
    for (auto& [key, value] : doc.items()) {
        if (key == "scene" || key == "objects") continue;
        if (!sections().count(key))
            error(ctx, "", key, "unknown key (expected \"scene\", \"objects\" or a known section)");
    }
    if (doc.contains("scene") && !doc["scene"].is_string())
        error(ctx, "", "scene", "expected the scene name as text");
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        error(ctx, "", "objects", "expected an array of objects");
    } else {
        for (const Json& o : doc["objects"]) {
            SceneObject r = build_object(o, ctx, {}, "", 0);
            // A root that could not be made is left out, but its error is already recorded and
            // still fails the build.
            if (r) ctx.roots.push_back(r);
        }
    }
    // Must come after the loop, when all roots are in ctx.roots. A field of objects[0] that refers
    // to "Goal" finds it even if Goal is objects[5].
    apply_fields();
    for (auto& [key, handler] : sections())
        if (doc.is_object() && doc.contains(key)) {
            // With false the handler only checks its section. SceneManager::load_now() calls it
            // again with true once the old scene has been removed.
            std::string err = handler(world_, doc[key], false);
            if (!err.empty()) error(ctx, "", key, err);
        }
    if (!errors_.empty()) {
        for (SceneObject r : ctx.roots) detail::WorldAccess::discard_staged(world_, r);
        return std::nullopt;
    }
    return ctx.roots;
}

// Wraps the name in a small instance object and sends it through build_object(), so a spawned
// template follows the same lookup and error rules as one placed in a scene. The wrapper is a
// local, but nothing queued points into it: the queued fields belong to the JSON held by the
// library.
SceneObject SceneBuilder::build_template(std::string_view name) {
    Context& ctx = new_context(templates_.file_of(name).string(), false);
    Json instance = {{"template", std::string(name)}};
    SceneObject root = build_object(instance, ctx, {}, "", 0);
    apply_fields();
    if (!errors_.empty()) {
        if (root) detail::WorldAccess::discard_staged(world_, root);
        return {};
    }
    return root;
}

// Makes one object and its subtree in a fixed order: the object itself, new or from a template,
// then its plain properties, components, children and overrides. A bad property is recorded and
// the work goes on; an empty return means that no object could be made from this JSON. Component
// fields are only queued here, for apply_fields().
SceneObject SceneBuilder::build_object(const Json& j, Context& ctx, SceneObject parent,
                                       const std::string& parent_path, int depth) {
    if (!j.is_object()) {
        error(ctx, parent_path, "", std::string("expected an object, got ") + json_kind(j));
        return {};
    }
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                      : std::string();
    // Errors found before the final name is known still need a path, hence the placeholder for a
    // missing name.
    std::string path = join_path(parent_path, name.empty() ? "<unnamed>" : name);
    if (depth > kMaxDepth) {
        error(ctx, path, "", "objects are nested too deep (more than 64 levels)");
        return {};
    }
    for (auto& [key, value] : j.items())
        if (!kObjectKeys.count(key)) error(ctx, path, key, "unknown key of an object");
    if (j.contains("name") && !j["name"].is_string())
        error(ctx, path, "name", "expected text");

    SceneObject obj;
    Context* tctx = nullptr;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            error(ctx, path, "template", "expected a template name");
            return {};
        }
        const std::string tname = j["template"].get<std::string>();
        std::string err;
        const Json* tj = templates_.get(tname, err);
        if (!tj) {
            error(ctx, path, "template", err);
            return {};
        }
        // The stack holds the templates being built at this moment, not all those used so far. The
        // same template may stand twice side by side, but A holding B holding A is refused here,
        // before it can recurse.
        if (std::find(template_stack_.begin(), template_stack_.end(), tname) !=
            template_stack_.end()) {
            error(ctx, path, "template", "template '" + tname + "' contains itself");
            return {};
        }
        // The root of a template has to be an object of its own. Its children may still be
        // instances of other templates.
        if (tj->contains("template")) {
            error(ctx, path, "template", "template '" + tname + "' must not itself be an instance");
            return {};
        }
        // A context of its own lets the template's paths start at its root and makes its errors
        // name its file instead of the file that places it.
        tctx = &new_context(templates_.file_of(tname).string(), true);
        template_stack_.push_back(tname);
        // The template's own paths start at its root, whatever the instance is called.
        obj = build_object(*tj, *tctx, parent, parent_path, depth + 1);
        // Popped before the failure check, so that a template that could not be built does not
        // stay listed as in progress.
        template_stack_.pop_back();
        if (!obj) return {};
        // Early enough although the tree is already built: the template's fields are only queued,
        // and paths are first looked up from this root by the overrides below or by
        // apply_fields().
        tctx->roots = {obj};
        // The instance's own name wins over the one its template's root carries. `path` is then
        // rebuilt, because the errors and children that follow use it.
        if (!name.empty()) obj.set_name(name);
        if (name.empty() && obj.name().empty()) obj.set_name(tname);
        path = join_path(parent_path, obj.name());
    } else {
        // The object is made even without a name, so that the rest of its JSON is checked in the
        // same run.
        if (name.empty()) error(ctx, path, "name", "every object needs a name");
        ObjectData* d = detail::WorldAccess::new_object(world_, name);
        obj = SceneObject(d->id);
        // The link is set by hand on both sides, and the two must agree. Appending keeps the
        // children in file order. A template's root passes through here as well, since the
        // instance's parent is handed down to it.
        if (ObjectData* p = parent.data()) {
            d->parent = p;
            p->children.push_back(d);
        }
    }
    // For an instance this is the template's root, so a property left out below keeps the value
    // the template gave it.
    ObjectData* d = obj.data();

    if (j.contains("tag")) {
        if (j["tag"].is_string())
            d->tag = j["tag"].get<std::string>();
        else
            error(ctx, path, "tag", "expected text");
    }
    if (j.contains("layer")) {
        // Names are looked up while building, so the layer names must be loaded before the scene
        // is; SceneManager::set_scenes_dir() does that.
        const Json& l = j["layer"];
        if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() <= 31)
            d->layer = l.get<int>();
        else if (l.is_string() && Layers::by_name(l.get<std::string>()) >= 0)
            d->layer = Layers::by_name(l.get<std::string>());
        else
            error(ctx, path, "layer", "expected a layer number 0..31 or a layer name of "
                                      "layers.json");
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            d->active_self = j["active"].get<bool>();
        else
            error(ctx, path, "active", "expected true or false");
    }
    if (j.contains("position")) {
        std::string err = FieldCodec<Vec3>::load(j["position"], d->local_position, ctx);
        if (!err.empty()) error(ctx, path, "position", err);
    }
    if (j.contains("rotation")) {
        const Json& r = j["rotation"];
        bool ok = r.is_array() && (r.size() == 3 || r.size() == 4);
        if (ok)
            for (auto& e : r) ok = ok && e.is_number();
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Starts from `ok`, so the loop runs only over an array of 3 or 4 numbers and cannot go
        // past the end of v. The two flags stay apart because a wrong shape and a number too large
        // get different messages.
        bool in_range = ok;
        for (size_t i = 0; in_range && i < r.size(); ++i) in_range = json_float(r[i], v[i]);
        if (!ok) {
            error(ctx, path, "rotation", "expected Euler degrees [x, y, z] or a quaternion "
                                         "[x, y, z, w]");
        } else if (!in_range) {
            error(ctx, path, "rotation", "number beyond the range of a float");
        } else if (r.size() == 3) {
            d->local_rotation = quat_from_euler_deg({v[0], v[1], v[2]});
        } else {
            // The length in double: huge components would overflow a float's square.
            const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] +
                                         double(v[2]) * v[2] + double(v[3]) * v[3]);
            // Any other length is accepted and scaled to 1: [0, 0, 0, 2] has length 2 and becomes
            // [0, 0, 0, 1], which is no turn at all. The file puts w last while Quat takes it
            // first, so v[3] leads. The last normalize evens out the rounding from double to
            // float.
            if (len < 1e-6)
                error(ctx, path, "rotation", "a quaternion of length 0 is no rotation");
            else
                d->local_rotation = glm::normalize(
                    Quat(float(v[3] / len), float(v[0] / len), float(v[1] / len), float(v[2] / len)));
        }
    }
    if (j.contains("scale")) {
        std::string err = FieldCodec<Vec3>::load(j["scale"], d->local_scale, ctx);
        if (!err.empty()) error(ctx, path, "scale", err);
    }
    // The pose was written straight into the data, so it has to be marked as changed by hand,
    // after the last of its three parts.
    d->mark_pose_dirty();

    if (j.contains("components")) {
        if (!j["components"].is_array()) {
            error(ctx, path, "components", "expected an array");
        } else {
            for (const Json& cj : j["components"]) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    error(ctx, path, "components", "each component needs a \"type\"");
                    continue;
                }
                const std::string type = cj["type"].get<std::string>();
                for (auto& [key, value] : cj.items())
                    if (!kComponentKeys.count(key))
                        error(ctx, path, type + "." + key, "unknown key of a component");
                const TypeInfo* t = TypeRegistry::find(type);
                // A type can be registered without a way to create it, so the message tells that
                // case from an unknown name.
                if (!t || !t->create) {
                    error(ctx, path, type, t ? "this type cannot be placed on an object"
                                             : "unknown component type");
                    continue;
                }
                Component* c = t->create();
                attach_component(obj, c);
                if (cj.contains("enabled")) {
                    // Only behaviours have an enabled state, and the cast tells them from plain
                    // components. The value's kind is tested first, so "enabled": 1 on a plain
                    // component reports the wrong kind and nothing more.
                    auto* b = dynamic_cast<Behaviour*>(c);
                    if (!cj["enabled"].is_boolean())
                        error(ctx, path, type + ".enabled", "expected true or false");
                    else if (!b)
                        error(ctx, path, type + ".enabled", "only behaviours can be disabled");
                    else
                        b->set_enabled(cj["enabled"].get<bool>());
                }
                if (cj.contains("fields")) {
                    if (!cj["fields"].is_object())
                        error(ctx, path, type + ".fields", "expected an object of fields");
                    else
                        pending_.push_back({c->id(), &cj["fields"], &ctx, path});
                }
            }
        }
    }

    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            error(ctx, path, "children", "expected an array");
        } else {
            // The child links itself to obj through the parent argument, so the result is not
            // needed. If it fails, its error is already recorded.
            for (const Json& cj : j["children"]) build_object(cj, ctx, obj, path, depth + 1);
        }
    }

    // Overrides are queued behind the template's own fields, and apply_fields() works in queue
    // order, so the later value wins: with speed 5 in the template and 8 in the override, 5 is
    // loaded first and then 8. For the same reason an outer instance wins over the overrides
    // inside its template.
    if (j.contains("overrides")) {
        if (!tctx) {
            error(ctx, path, "overrides", "only a template instance has overrides");
        } else if (!j["overrides"].is_array()) {
            error(ctx, path, "overrides", "expected an array");
        } else {
            for (const Json& oj : j["overrides"]) {
                if (!oj.is_object() || !oj.contains("component") || !oj["component"].is_string() ||
                    !oj.contains("fields") || !oj["fields"].is_object()) {
                    error(ctx, path, "overrides",
                          "each override needs \"component\" and \"fields\" (and \"object\")");
                    continue;
                }
                for (auto& [key, value] : oj.items())
                    if (!kOverrideKeys.count(key))
                        error(ctx, path, "overrides." + key, "unknown key of an override");
                // Without "object" the override means the template's root. The path is followed
                // from that root and does not contain its name, so renaming the instance does not
                // break it.
                std::string target_path =
                    oj.contains("object") && oj["object"].is_string() ? oj["object"].get<std::string>()
                                                                      : ".";
                std::string err;
                SceneObject target = tctx->resolve(target_path, err);
                if (!target) {
                    error(ctx, path, "overrides", err);
                    continue;
                }
                const std::string type = oj["component"].get<std::string>();
                const TypeInfo* t = TypeRegistry::find(type);
                Component* found = t ? target.get_component(*t) : nullptr;
                if (!found) {
                    error(ctx, path, "overrides",
                          "'" + target_path + "' of the template has no component " + type);
                    continue;
                }
                // Paths written in this file resolve in this file.
                pending_.push_back({found->id(), &oj["fields"], &ctx, target.path()});
            }
        }
    }
    return obj;
}

// Loads the queued values in order. References are resolved in the context of the file that wrote
// the value, which for an override is not the file that made the component. An unknown field or a
// bad value is recorded and the next one is tried.
void SceneBuilder::apply_fields() {
    for (const PendingFields& p : pending_) {
        // An id that no longer leads to a component is passed over without an error.
        Component* c = component_slots().get(p.component);
        if (!c) continue;
        const TypeInfo* t = c->type();
        for (auto& [key, value] : p.fields->items()) {
            // Named only for an error: most fields load cleanly.
            // (a copy of the name: clang 14 cannot capture a structured binding)
            const std::string& name = key;
            auto where = [&] { return std::string(t->name) + "." + name; };
            const FieldInfo* f = t->find_field(key);
            if (!f) {
                error(*p.ctx, p.object_path, where(), "unknown field");
                continue;
            }
            std::string err = f->load(*c, value, *p.ctx);
            if (!err.empty()) error(*p.ctx, p.object_path, where(), err);
        }
    }
    // The entries point into JSON that is only sure to live as long as this build, so none may
    // stay for a later one.
    pending_.clear();
}

}  // namespace platform
