// A module that exports its function table and nothing else, with rows that
// keep the string rules and rows that break them on purpose.
#include "module_descriptor.h"
#include "runtime_services.h"

namespace {

int32_t add(Instance, const int32_t* params) { return params[0] + params[1]; }

int32_t nothing(Instance, const int32_t*) { return 12345; }

int32_t echo(Instance, const int32_t* params) {
    const StringId copy = string_new(string_get(params[0]));
    string_concat(copy, "!");
    string_discard(params[0]);
    return copy;
}

int32_t no_string(Instance, const int32_t*) { return 0; }

int32_t discard_twice(Instance, const int32_t* params) {
    string_discard(params[0]);
    string_discard(params[0]);
    return 1;
}

int32_t keep(Instance, const int32_t*) { return 1; }

}  // namespace

ORVEK_FUNCTIONS_EXPORTS(minimal_module) = {
    {"ADD", "II", orvek::kReturnInteger, add},
    {"NOTHING", "", orvek::kReturnNone, nothing},
    {"ECHO", "S", orvek::kReturnString, echo},
    {"NO_STRING", "", orvek::kReturnString, no_string},
    {"DISCARD_TWICE", "S", orvek::kReturnInteger, discard_twice},
    {"KEEP", "S", orvek::kReturnInteger, keep},
    ORVEK_FUNCTIONS_END,
};
