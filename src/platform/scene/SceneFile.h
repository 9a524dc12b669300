#pragma once
// Reading scene and template files into staged objects. Everything is validated before the
// world sees any of it: unknown types, fields or operations, missing references or templates,
// wrong value kinds and ambiguous paths are load errors naming the file, the object path and
// the field. The format is documented in docs/scene-format.md.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"

namespace platform {

class World;

struct LoadError {
    std::string file;
    std::string object;  // object path, empty for the file itself
    std::string field;   // "Type.field", or a key of the object; may be empty
    std::string message;
    /// "file: object: Type.field: message", leaving out the parts that are empty.
    std::string to_string() const;
};

/// Where templates come from: parsed once, by name.
class TemplateLibrary {
public:
    /// Reads templates from dir/<name>.json (an empty dir: none until set_dir).
    explicit TemplateLibrary(std::filesystem::path dir = {}) : dir_(std::move(dir)) {}
    /// Points the library at another folder and forgets everything parsed or set so far.
    void set_dir(std::filesystem::path dir);
    /// The folder templates are read from.
    const std::filesystem::path& dir() const { return dir_; }
    /// The file a template of that name would be read from (dir/<name>.json); not checked to exist.
    std::filesystem::path file_of(std::string_view name) const;
    /// The parsed template, or null with `error` set.
    const Json* get(std::string_view name, std::string& error);
    /// The template names with a .json file in the folder, in directory order; none if no folder.
    std::vector<std::string> names() const;
    /// Forgets every parsed template and every set_text(): the next get() reads the file again.
    void clear() { cache_.clear(); }
    /// Uses `text` for the template `name` instead of its file, until the next clear().
    void set_text(std::string_view name, std::string_view text);

private:
    struct Parsed {
        std::optional<Json> json;
        std::string error;  // why json is empty
    };
    /// A template read from its text: one object, or the error naming it.
    static Parsed checked(std::string_view name, std::optional<Json> j, std::string err);
    std::filesystem::path dir_;
    std::map<std::string, Parsed, std::less<>> cache_;
};

/// A section of a scene file besides "objects" (navigation settings, physics layers...),
/// handled by the service that owns it. Returns "" or what is wrong.
using SceneSectionHandler = std::function<std::string(World&, const Json&, bool apply)>;

class SceneBuilder {
public:
    /// Builds into world, reading templates through `templates`; both must outlive the builder.
    SceneBuilder(World& world, TemplateLibrary& templates);
    ~SceneBuilder();

    /// Reads a whole scene document; on success returns the staged roots (not yet in the world).
    std::optional<std::vector<SceneObject>> build_scene(const Json& doc, const std::string& file);
    /// Reads a template into one staged object tree.
    SceneObject build_template(std::string_view name);
    /// Every error this builder met, in order. Once there is one, later builds on the same
    /// builder fail too: one builder per load.
    const std::vector<LoadError>& errors() const { return errors_; }

    /// Sections beyond "scene" and "objects" that scene files may carry.
    static std::map<std::string, SceneSectionHandler>& sections();

private:
    struct Context;
    struct PendingFields {
        SlotId component;
        const Json* fields;
        Context* ctx;
        std::string object_path;
    };
    Context& new_context(std::string file, bool is_template);
    SceneObject build_object(const Json& j, Context& ctx, SceneObject parent,
                             const std::string& parent_path, int depth);
    void apply_fields();
    void error(const Context& ctx, const std::string& object, const std::string& field,
               const std::string& message);

    World& world_;
    TemplateLibrary& templates_;
    std::vector<LoadError> errors_;
    std::vector<std::unique_ptr<Context>> contexts_;
    std::vector<PendingFields> pending_;
    std::vector<std::string> template_stack_;
};

/// Reads a JSON file; on failure returns nothing and sets error (with line and column).
std::optional<Json> read_json_file(const std::filesystem::path& file, std::string& error);
/// Parses JSON text the same way: nothing, with error set, when it is not valid JSON.
std::optional<Json> parse_json_text(std::string_view text, std::string& error);

}  // namespace platform
