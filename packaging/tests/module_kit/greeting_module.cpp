// The smallest useful module: an integer function and a string function.
// MODULE, the module's name, comes from the build command, and so does the
// include form: the kit's folder as prefix (KIT_PREFIXED_INCLUDES), as for
// other headers installed under include/orvek/, or the bare name.
#include <string>

#ifdef KIT_PREFIXED_INCLUDES
#include <orvek/module_descriptor.h>
#include <orvek/runtime_services.h>
#else
#include "module_descriptor.h"
#include "runtime_services.h"
#endif

#define KIT_TEXT_(name) #name
#define KIT_TEXT(name) KIT_TEXT_(name)

namespace {

int32_t add(Instance, const int32_t* params) {
    return static_cast<int32_t>(static_cast<uint32_t>(params[0]) + static_cast<uint32_t>(params[1]));
}

int32_t greet(Instance, const int32_t* params) {
    const std::string text = std::string("hola, ") + string_get(params[0]) + " (" KIT_TEXT(MODULE) ")";
    string_discard(params[0]);
    return string_new(text.c_str());
}

}  // namespace

ORVEK_FUNCTIONS_EXPORTS(MODULE) = {
    {"KIT_ADD", "II", orvek::kReturnInteger, add},
    {"KIT_GREET", "S", orvek::kReturnString, greet},
    ORVEK_FUNCTIONS_END,
};
