// The module's function table: what scripts may call, with the parameter
// letters and return-type code of each row. The runtime reads it in this order.
#include "module/script_functions.h"

using namespace orvekcv;

ORVEK_FUNCTIONS_EXPORTS(orvekcv) = {
    {"CVCAMERANEW", "I", orvek::kReturnHandle, camera_new},
    {"CVCAMERASETSIZE", "III", orvek::kReturnNone, camera_set_size},
    {"CVCAMERAGETWIDTH", "I", orvek::kReturnInteger, camera_get_width},
    {"CVCAMERAGETHEIGHT", "I", orvek::kReturnInteger, camera_get_height},
    {"CVCAMERAGETFRAME", "II", orvek::kReturnNone, camera_get_frame},
    {"CVCAMERADESTROY", "I", orvek::kReturnNone, camera_destroy},

    {"CVCOLORNEWRGB", "III", orvek::kReturnHandle, color_new_rgb},
    {"CVCOLORNEWGRAY", "I", orvek::kReturnHandle, color_new_gray},
    {"CVCOLORGETR", "I", orvek::kReturnInteger, color_get_r},
    {"CVCOLORGETG", "I", orvek::kReturnInteger, color_get_g},
    {"CVCOLORGETB", "I", orvek::kReturnInteger, color_get_b},
    {"CVCOLORGETGRAY", "I", orvek::kReturnInteger, color_get_gray},
    {"CVCOLORSETCOLOR", "IIII", orvek::kReturnNone, color_set_color},
    {"CVCOLORSETR", "II", orvek::kReturnNone, color_set_r},
    {"CVCOLORSETG", "II", orvek::kReturnNone, color_set_g},
    {"CVCOLORSETB", "II", orvek::kReturnNone, color_set_b},
    {"CVCOLORSETGRAY", "II", orvek::kReturnNone, color_set_gray},

    {"CVRECTNEW", "IIII", orvek::kReturnHandle, rect_new},
    {"CVRECTGETX", "I", orvek::kReturnInteger, rect_get_x},
    {"CVRECTGETY", "I", orvek::kReturnInteger, rect_get_y},
    {"CVRECTGETWIDTH", "I", orvek::kReturnInteger, rect_get_width},
    {"CVRECTGETHEIGHT", "I", orvek::kReturnInteger, rect_get_height},
    {"CVRECTGETCENTERX", "I", orvek::kReturnInteger, rect_get_center_x},
    {"CVRECTGETCENTERY", "I", orvek::kReturnInteger, rect_get_center_y},
    {"CVRECTISVALID", "I", orvek::kReturnInteger, rect_is_valid},

    {"CVTRACKERNEW", "S", orvek::kReturnHandle, tracker_new},
    {"CVTRACKERFINDPATTERN", "III", orvek::kReturnNone, tracker_find_pattern},
    {"CVTRACKERTRACKPATTERN", "IIII", orvek::kReturnNone, tracker_track_pattern},
    {"CVTRACKERRESTART", "I", orvek::kReturnNone, tracker_restart},
    {"CVTRACKERISTRACKING", "I", orvek::kReturnInteger, tracker_is_tracking},

    {"CVIMAGECOLORNEW", "II", orvek::kReturnHandle, image_color_new},
    {"CVIMAGEGRAYNEW", "II", orvek::kReturnHandle, image_gray_new},
    {"CVIMAGEGETWIDTH", "I", orvek::kReturnInteger, image_get_width},
    {"CVIMAGEGETHEIGHT", "I", orvek::kReturnInteger, image_get_height},
    {"CVIMAGEGETCHANNELS", "I", orvek::kReturnInteger, image_get_channels},
    {"CVIMAGEDESTROY", "I", orvek::kReturnNone, image_destroy},
    {"CVIMAGELOAD", "S", orvek::kReturnHandle, image_load},
    {"CVIMAGESAVE", "IS", orvek::kReturnNone, image_save},

    {"CVIMAGETOGRAPH", "II", orvek::kReturnNone, image_to_graph},
    {"CVIMAGEFROMGRAPH", "III", orvek::kReturnNone, image_from_graph},

    // This row has always carried the handle code; the result is the packed
    // pixel, or -1, all the same.
    {"CVIMAGEGETPIXEL", "III", orvek::kReturnHandle, image_get_pixel},
    {"CVIMAGESETPIXEL", "IIII", orvek::kReturnNone, image_set_pixel},
    {"CVIMAGERECT", "III", orvek::kReturnNone, image_rect},
    {"CVIMAGECOPY", "II", orvek::kReturnNone, image_copy},

    {"CVIMAGERGBTOGRAY", "II", orvek::kReturnNone, image_rgb_to_gray},
    {"CVIMAGETHRESHOLDUPPER", "III", orvek::kReturnNone, image_threshold_upper},
    {"CVIMAGETHRESHOLDLOWER", "III", orvek::kReturnNone, image_threshold_lower},
    {"CVIMAGETHRESHOLDTRUNC", "III", orvek::kReturnNone, image_threshold_trunc},
    {"CVIMAGETHRESHOLDTOZEROUPPER", "III", orvek::kReturnNone, image_threshold_to_zero_upper},
    {"CVIMAGETHRESHOLDTOZEROLOWER", "III", orvek::kReturnNone, image_threshold_to_zero_lower},
    {"CVIMAGEABSDIFF", "III", orvek::kReturnNone, image_abs_diff},
    {"CVIMAGEERODE", "III", orvek::kReturnNone, image_erode},
    {"CVIMAGEDILATE", "III", orvek::kReturnNone, image_dilate},
    {"CVIMAGEOPEN", "III", orvek::kReturnNone, image_open},
    {"CVIMAGECLOSE", "III", orvek::kReturnNone, image_close},

    {"CVINITCAMERATHREAD", "IIIS", orvek::kReturnInteger, init_camera_thread},
    {"CVUNLOADCAMERATHREAD", "", orvek::kReturnInteger, unload_camera_thread},

    ORVEK_FUNCTIONS_END,
};
