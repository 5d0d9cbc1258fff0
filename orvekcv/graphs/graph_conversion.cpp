#include "graphs/graph_conversion.h"

#include "graphs/pixel_packing.h"
#include "images/image_handles.h"
#include "module/guarded_call.h"
#include "module/script_functions.h"

namespace orvekcv {

// Samples are reached through each row's own pointer and only within the
// image's width, so no access leaves the image's buffer whatever its channel
// count. The graph's pixel storage may be smaller than the size written here;
// the runtime ignores writes and reads outside it. The sizes are held in
// locals: the compiler cannot tell that the runtime call leaves the image
// alone, and would otherwise reload them at every pixel.
void write_image_to_graph(const cv::Mat& image, GraphRecord* graph) {
    const int width = image.cols;
    const int height = image.rows;
    graph->width = width;
    graph->height = height;
    if (image.type() == CV_8UC3) {
        for (int y = 0; y < height; ++y) {
            const uint8_t* sample = image.ptr<uint8_t>(y);
            for (int x = 0; x < width; ++x, sample += 3) {
                gr_put_pixel(graph, x, y, kOpaqueAlpha | pack_bgr(sample[0], sample[1], sample[2]));
            }
        }
    } else if (image.type() == CV_8UC1) {
        for (int y = 0; y < height; ++y) {
            const uint8_t* sample = image.ptr<uint8_t>(y);
            for (int x = 0; x < width; ++x) gr_put_pixel(graph, x, y, kOpaqueAlpha | pack_gray(sample[x]));
        }
    }
}

void read_image_from_graph(GraphRecord* graph, cv::Mat& image) {
    const int width = image.cols;
    const int height = image.rows;
    if (image.type() == CV_8UC3) {
        for (int y = 0; y < height; ++y) {
            uint8_t* sample = image.ptr<uint8_t>(y);
            for (int x = 0; x < width; ++x, sample += 3) {
                const uint32_t value = gr_get_pixel(graph, x, y);
                sample[0] = blue_of(value);
                sample[1] = green_of(value);
                sample[2] = red_of(value);
            }
        }
    } else if (image.type() == CV_8UC1) {
        for (int y = 0; y < height; ++y) {
            uint8_t* sample = image.ptr<uint8_t>(y);
            for (int x = 0; x < width; ++x) sample[x] = luminance_of(gr_get_pixel(graph, x, y));
        }
    }
}

// Slots: image, graph number. The graph is always one of file 0, the file
// of the runtime's own pictures. No such graph: nothing happens.
ORVEKCV_SCRIPT_FUNCTION(image_to_graph) {
    return guarded_call(kNoResult, [&] {
        auto image = find_image(params[0]);
        if (image == nullptr) return;
        GraphRecord* graph = bitmap_get(0, params[1]);
        if (graph == nullptr) return;
        write_image_to_graph(*image, graph);
    });
}

// Slots: file number, graph number, image. No such graph: the image stays.
ORVEKCV_SCRIPT_FUNCTION(image_from_graph) {
    return guarded_call(kNoResult, [&] {
        auto image = find_image(params[2]);
        if (image == nullptr) return;
        GraphRecord* graph = bitmap_get(params[0], params[1]);
        if (graph == nullptr) return;
        read_image_from_graph(graph, *image);
    });
}

}  // namespace orvekcv
