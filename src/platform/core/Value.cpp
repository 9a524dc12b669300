/*
 * Turns what a Value holds into text by switching on the index of its variant, so the case numbers
 * here must follow the order of the types in Value::Storage.
 */
#include "platform/core/Value.h"

#include <sstream>

namespace platform {

const char* Value::kind_name() const {
    switch (v.index()) {
        case 0: return "none";
        case 1: return "bool";
        case 2: return "int";
        case 3: return "float";
        case 4: return "string";
        case 5: return "object";
        case 6: return "vec3";
        default: return "record";
    }
}

std::string Value::to_string() const {
    std::ostringstream out;
    switch (v.index()) {
        case 0: return "none";
        case 1: return std::get<bool>(v) ? "true" : "false";
        case 2: out << std::get<int>(v); break;
        // The default stream format keeps six significant digits and drops a trailing point: 0.5f
        // gives "0.5", and 2.0f gives "2", the same text as the int 2.
        case 3: out << std::get<float>(v); break;
        case 4: return std::get<std::string>(v);
        case 5: {
            const SceneObject& o = std::get<SceneObject>(v);
            return o ? o.path() : "null";
        }
        case 6: {
            const Vec3& p = std::get<Vec3>(v);
            out << "[" << p.x << ", " << p.y << ", " << p.z << "]";
            break;
        }
        default: return "<record>";
    }
    return out.str();
}

}  // namespace platform
