// The exported tables as the runtime reads them: rows, order, parameter
// letters, return codes, globals and their initial values.
#include <dlfcn.h>

#include <string>
#include <vector>

#include "module_fixture.h"

namespace orvekcv::testing {
namespace {

// One expected function-table entry: name, its parameter letter string, and its return code as the
// runtime reads them.
struct Row {
    const char* name;
    const char* parameters;
    int32_t code;
};

// Scripts are written against this table; a moved row or changed letter breaks them.
const std::vector<Row> kRows = {
    {"CVCAMERANEW", "I", 2},        {"CVCAMERASETSIZE", "III", 0},     {"CVCAMERAGETWIDTH", "I", 1},
    {"CVCAMERAGETHEIGHT", "I", 1},  {"CVCAMERAGETFRAME", "II", 0},     {"CVCAMERADESTROY", "I", 0},
    {"CVCOLORNEWRGB", "III", 2},    {"CVCOLORNEWGRAY", "I", 2},        {"CVCOLORGETR", "I", 1},
    {"CVCOLORGETG", "I", 1},        {"CVCOLORGETB", "I", 1},           {"CVCOLORGETGRAY", "I", 1},
    {"CVCOLORSETCOLOR", "IIII", 0}, {"CVCOLORSETR", "II", 0},          {"CVCOLORSETG", "II", 0},
    {"CVCOLORSETB", "II", 0},       {"CVCOLORSETGRAY", "II", 0},       {"CVRECTNEW", "IIII", 2},
    {"CVRECTGETX", "I", 1},         {"CVRECTGETY", "I", 1},            {"CVRECTGETWIDTH", "I", 1},
    {"CVRECTGETHEIGHT", "I", 1},    {"CVRECTGETCENTERX", "I", 1},      {"CVRECTGETCENTERY", "I", 1},
    {"CVRECTISVALID", "I", 1},      {"CVTRACKERNEW", "S", 2},          {"CVTRACKERFINDPATTERN", "III", 0},
    {"CVTRACKERTRACKPATTERN", "IIII", 0}, {"CVTRACKERRESTART", "I", 0}, {"CVTRACKERISTRACKING", "I", 1},
    {"CVIMAGECOLORNEW", "II", 2},   {"CVIMAGEGRAYNEW", "II", 2},       {"CVIMAGEGETWIDTH", "I", 1},
    {"CVIMAGEGETHEIGHT", "I", 1},   {"CVIMAGEGETCHANNELS", "I", 1},    {"CVIMAGEDESTROY", "I", 0},
    {"CVIMAGELOAD", "S", 2},        {"CVIMAGESAVE", "IS", 0},          {"CVIMAGETOGRAPH", "II", 0},
    {"CVIMAGEFROMGRAPH", "III", 0}, {"CVIMAGEGETPIXEL", "III", 2},     {"CVIMAGESETPIXEL", "IIII", 0},
    {"CVIMAGERECT", "III", 0},      {"CVIMAGECOPY", "II", 0},          {"CVIMAGERGBTOGRAY", "II", 0},
    {"CVIMAGETHRESHOLDUPPER", "III", 0},       {"CVIMAGETHRESHOLDLOWER", "III", 0},
    {"CVIMAGETHRESHOLDTRUNC", "III", 0},       {"CVIMAGETHRESHOLDTOZEROUPPER", "III", 0},
    {"CVIMAGETHRESHOLDTOZEROLOWER", "III", 0}, {"CVIMAGEABSDIFF", "III", 0},
    {"CVIMAGEERODE", "III", 0},     {"CVIMAGEDILATE", "III", 0},       {"CVIMAGEOPEN", "III", 0},
    {"CVIMAGECLOSE", "III", 0},     {"CVINITCAMERATHREAD", "IIIS", 1}, {"CVUNLOADCAMERATHREAD", "", 1},
};

using FunctionTableTest = ModuleTest;

// The literal 57 pins the size of kRows itself, so an entry dropped from the expected list is
// caught too. Rows are compared by index, so any reordering fails. STREQ compares the text, not
// the pointers.
TEST_F(FunctionTableTest, HasEveryRowInOrder) {
    ASSERT_EQ(kRows.size(), 57u);
    const auto& rows = module_->functions();
    ASSERT_EQ(rows.size(), kRows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + " " + kRows[i].name);
        EXPECT_STREQ(rows[i]->name, kRows[i].name);
        EXPECT_STREQ(rows[i]->parameter_types, kRows[i].parameters);
        EXPECT_EQ(rows[i]->return_type, kRows[i].code);
    }
}

// Each global must be exported and hold its declared value before any call has run.
TEST_F(FunctionTableTest, GlobalsStartAtTheirDeclaredValues) {
    const std::vector<std::pair<const char*, int32_t>> globals = {
        {"CAMERA_X", 0}, {"CAMERA_Y", 0}, {"CAMERA_WIDTH", 320}, {"CAMERA_HEIGHT", 240}};
    for (const auto& [name, value] : globals) {
        const int32_t* storage = module_->global(name);
        // A null pointer means the module exports no global under that name.
        ASSERT_NE(storage, nullptr) << name;
        EXPECT_EQ(*storage, value) << name;
    }
}

TEST_F(FunctionTableTest, ExportsExactlyTheDeclarationTextAndFixupRows) {
    // RTLD_NOLOAD returns a handle only to the library the fixture already loaded, without loading
    // another copy. It also adds a reference, which the dlclose at the end gives back.
    void* library = ::dlopen(module_->path().c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    // dlsym yields the address of the pointer variable, so the text is reached through one
    // dereference.
    auto* text = static_cast<const char* const*>(::dlsym(library, "orvekcv_globals_def"));
    auto* fixups = static_cast<const GlobalFixup*>(::dlsym(library, "orvekcv_globals_fixup"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(fixups, nullptr);
    // The declaration text must match exactly, including the space before each newline.
    EXPECT_STREQ(*text, "INT CAMERA_X = 0; \nINT CAMERA_Y = 0; \nINT CAMERA_WIDTH = 320; \nINT CAMERA_HEIGHT = 240; \n");
    const char* names[] = {"CAMERA_X", "CAMERA_Y", "CAMERA_WIDTH", "CAMERA_HEIGHT"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(fixups[i].name, names[i]);
        // Each fixup must point at the same storage module_->global returns, so the runtime and
        // the module read and write one integer.
        EXPECT_EQ(fixups[i].address, module_->global(names[i]));
        EXPECT_EQ(fixups[i].size, -1);
        EXPECT_EQ(fixups[i].element_count, -1);
    }
    // The entry after the four globals ends the table with null name and address; size and
    // element_count stay -1 here too.
    EXPECT_EQ(fixups[4].name, nullptr);
    EXPECT_EQ(fixups[4].address, nullptr);
    EXPECT_EQ(fixups[4].size, -1);
    EXPECT_EQ(fixups[4].element_count, -1);
    // Nothing beyond the three tables is visible to the runtime.
    EXPECT_EQ(::dlsym(library, "_ZN7orvekcv15handle_registryEv"), nullptr);
    ::dlclose(library);
}

TEST_F(FunctionTableTest, RowWithoutParametersReadsNoSlot) {
    // The row has an empty parameter string, so both pointer arguments are null. A read of any
    // parameter slot would dereference null.
    EXPECT_EQ(module_->function("CVUNLOADCAMERATHREAD")->entry(nullptr, nullptr), 1);
}

// Unloading must really unmap the library: its registry is destroyed then,
// and with it every image, colour and rectangle still held (the leak checker
// of the sanitizer build reports anything left behind at exit).
TEST_F(FunctionTableTest, UnloadingReleasesTheLibraryAndItsObjects) {
    // The path is copied first because module_ no longer exists after reset.
    const std::string path = module_->path();
    // The image, colour and rectangle are deliberately left undestroyed, so unloading has live
    // objects to free.
    const int32_t image = call("CVIMAGECOLORNEW", {640, 480});
    ASSERT_GT(image, 0);
    ASSERT_GT(call("CVCOLORNEWRGB", {1, 2, 3}), 0);
    ASSERT_GT(call("CVRECTNEW", {1, 2, 3, 4}), 0);
    module_.reset();
    // NOLOAD returning null shows that nothing else kept the library mapped after the fixture let
    // go.
    EXPECT_EQ(::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace
}  // namespace orvekcv::testing
