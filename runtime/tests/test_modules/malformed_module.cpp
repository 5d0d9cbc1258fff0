// One source, several broken modules: MODULE names the exports and FAULT
// picks what is wrong with them.
#include "module_descriptor.h"

#define PASTE_(a, b) a##b
#define PASTE(a, b) PASTE_(a, b)

namespace {
int32_t one(Instance, const int32_t*) { return 1; }
}  // namespace

#if FAULT == 1  // the function table under the wrong name
ORVEK_FUNCTIONS_EXPORTS(PASTE(MODULE, _wrong)) = {{"ONE", "", 1, one}, ORVEK_FUNCTIONS_END};
#else
ORVEK_FUNCTIONS_EXPORTS(MODULE) = {{"ONE", "", 1, one}, ORVEK_FUNCTIONS_END};
#endif

#if FAULT == 2  // a declaration without the space before the line feed
ORVEK_GLOBALS_DEF(MODULE) = "INT GOOD = 1; \nINT BAD = 2;\n";
ORVEK_GLOBALS_FIXUP(MODULE) = {{"GOOD", nullptr, -1, -1}, ORVEK_FIXUP_END};
#endif

#if FAULT == 3  // a declaration text without its fixup table
ORVEK_GLOBALS_DEF(MODULE) = "INT ALONE = 1; \n";
#endif

#if FAULT == 4  // a dependency the runner does not provide
ORVEK_MODULES_DEPENDENCY(MODULE) = {"liborvsdl", "libnothere", nullptr};
#endif
