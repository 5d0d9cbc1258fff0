// Reading and writing image files through OpenCV's codecs.
#include <filesystem>
#include <system_error>

#include <opencv2/imgcodecs.hpp>

#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"
#include "module/string_parameter.h"

namespace orvekcv {

// Always read as 3 channels of 8 bits, whatever the file holds, so that every
// loaded image fits the colour functions.
ORVEKCV_SCRIPT_FUNCTION(image_load) {
    return guarded_call(kNoHandle, [&] {
        const std::string file = take_string_parameter(params[0]);
        // OpenCV logs a warning to stderr for a file it cannot open; a missing
        // file is an ordinary outcome here, reported by the result alone.
        std::error_code error;
        if (file.empty() || !std::filesystem::is_regular_file(file, error)) return 0;
        return register_image(cv::imread(file, cv::IMREAD_COLOR));
    });
}

// The format follows the file's extension; a failed write is not reported.
// OpenCV throws for an extension it has no writer for, which the guard absorbs.
ORVEKCV_SCRIPT_FUNCTION(image_save) {
    return guarded_call(kNoResult, [&] {
        const std::string file = take_string_parameter(params[1]);
        auto image = find_image(params[0]);
        if (image == nullptr || file.empty()) return;
        cv::imwrite(file, *image);
    });
}

}  // namespace orvekcv
