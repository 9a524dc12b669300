/*
 * Words the kind of a JSON value for load errors, as in "expected text, got an array".
 */
#include "platform/core/FieldCodec.h"

namespace platform {

const char* json_kind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "text";
        case Json::value_t::boolean: return "true/false";
        // Signed and unsigned integers share one wording; 2.0 is stored as a float and reads "a
        // number".
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        case Json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

}  // namespace platform
