// The contract between the Orvek runtime and a plug-in module: the rows of the
// exported tables, the parameter letters and return-type codes, and the macros
// that give the exports their unmangled "<module>_<suffix>" names.
#pragma once

#include <cstdint>

extern "C" {

// The runtime's record of the calling script process. Modules never look inside.
struct OrvekInstanceRecord;
typedef OrvekInstanceRecord* Instance;

// Slot i holds the i-th parameter of the row's parameter string. A function
// only reads the slots its parameter string declares.
typedef int32_t (*ScriptFunction)(Instance instance, const int32_t* params);

struct FunctionEntry {
    const char* name;             // script name, capitals and underscores
    const char* parameter_types;  // one letter per parameter, "" when none
    int32_t return_type;          // one of the ReturnType codes
    ScriptFunction entry;
};

struct GlobalFixup {
    const char* name;     // spelled as in the declaration text
    int32_t* address;     // written by the runtime before initialisation
    int32_t size;         // -1 as shipped, never read by a module
    int32_t element_count;  // -1 as shipped, never read by a module
};

}  // extern "C"

namespace orvek {

inline constexpr char kParamInteger = 'I';
inline constexpr char kParamString = 'S';

enum ReturnType : int32_t {
    kReturnNone = 0,
    kReturnInteger = 1,
    kReturnHandle = 2,
    kReturnString = 16,
};

}  // namespace orvek

#define ORVEK_VISIBLE __attribute__((visibility("default")))
#define ORVEK_EXPORT extern "C" ORVEK_VISIBLE
#define ORVEK_CAT_(a, b) a##b
#define ORVEK_CAT(a, b) ORVEK_CAT_(a, b)
// Declared with C linkage first, so that the definition that follows keeps it
// without the warning an initialised extern "C" declaration gets.
#define ORVEK_DEFINE_EXPORT(type, name, suffix) ORVEK_EXPORT type name suffix; ORVEK_VISIBLE type name suffix

// Usage: ORVEK_FUNCTIONS_EXPORTS(orvekcv) = { {...}, ..., ORVEK_FUNCTIONS_END };
#define ORVEK_FUNCTIONS_EXPORTS(module) ORVEK_DEFINE_EXPORT(FunctionEntry, ORVEK_CAT(module, _functions_exports), [])
#define ORVEK_GLOBALS_DEF(module) ORVEK_DEFINE_EXPORT(const char*, ORVEK_CAT(module, _globals_def), )
#define ORVEK_GLOBALS_FIXUP(module) ORVEK_DEFINE_EXPORT(GlobalFixup, ORVEK_CAT(module, _globals_fixup), [])
#define ORVEK_MODULES_DEPENDENCY(module) ORVEK_DEFINE_EXPORT(const char*, ORVEK_CAT(module, _modules_dependency), [])
#define ORVEK_MODULE_INITIALIZE(module) ORVEK_DEFINE_EXPORT(void, ORVEK_CAT(module, _module_initialize), (void))
#define ORVEK_MODULE_FINALIZE(module) ORVEK_DEFINE_EXPORT(void, ORVEK_CAT(module, _module_finalize), (void))

// Row that ends a function table and a fixup table.
#define ORVEK_FUNCTIONS_END {nullptr, nullptr, 0, nullptr}
#define ORVEK_FIXUP_END {nullptr, nullptr, -1, -1}
