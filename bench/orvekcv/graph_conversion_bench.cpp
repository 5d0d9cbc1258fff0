// CVIMAGETOGRAPH and CVIMAGEFROMGRAPH, one runtime call per pixel, against two
// references over the same graph storage and an image of the same content:
// the plain packing loop with no call at all, and the floor, the same loop
// calling per pixel a function of another shared library that only stores or
// loads the pixel. Prints the median CPU ns per frame of five repetitions of each
// and the module's ratios to the floor and to the plain loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "graph_storage.h"
#include "module_loader.h"
#include "pixel_floor.h"
#include "runtime_services.h"

namespace {

struct Size {
    int width, height;
    std::string label() const { return std::to_string(width) + "x" + std::to_string(height); }
};

const std::vector<Size> kSizes = {{320, 240}, {640, 480}};
constexpr int kRepetitions = 5;

std::unique_ptr<orvek::LoadedModule> g_module;

int32_t call(const char* name, std::vector<int32_t> args) {
    return g_module->function(name)->entry(nullptr, args.data());
}

// Graph (0, 1) of the frame size, filled with noise, and a module image and
// a plain matrix holding the same pixels.
struct Frame {
    GraphStorage* graph;
    int32_t image;
    cv::Mat mat;
};

Frame make_frame(const Size& size) {
    auto* graph = reinterpret_cast<GraphStorage*>(orvgfx_graph_new(0, 1, size.width, size.height));
    cv::Mat noise(size.height, size.width, CV_8UC4);
    cv::randu(noise, 0, 256);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const cv::Vec4b p = noise.at<cv::Vec4b>(y, x);
            graph->pixels[y * size.width + x] = 0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        }
    }
    const int32_t image = call("CVIMAGECOLORNEW", {size.width, size.height});
    call("CVIMAGEFROMGRAPH", {0, 1, image});
    cv::Mat mat;
    cv::cvtColor(noise, mat, cv::COLOR_BGRA2BGR);
    return {graph, image, mat};
}

void module_to_graph(benchmark::State& state, Size size) {
    const Frame frame = make_frame(size);
    for (auto _ : state) {
        call("CVIMAGETOGRAPH", {frame.image, 1});
        benchmark::ClobberMemory();
    }
    call("CVIMAGEDESTROY", {frame.image});
}

// The reference loops: each pixel packed (or unpacked) as the module does, and
// stored (or loaded) by `store` (`load`): directly for the plain loop, through
// the floor library's call for the floor. The sizes are held in locals, as the
// module's own loops do.
template <typename Store>
void pack_frame(const cv::Mat& mat, GraphStorage& graph, Store store) {
    const int width = mat.cols;
    const int height = mat.rows;
    graph.header.width = width;
    graph.header.height = height;
    uint32_t* out = graph.pixels.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* sample = mat.ptr<uint8_t>(y);
        for (int x = 0; x < width; ++x, sample += 3) {
            store(out++, 0xFF000000u | uint32_t{sample[2]} << 16 | uint32_t{sample[1]} << 8 | sample[0]);
        }
    }
}

template <typename Load>
void unpack_frame(const GraphStorage& graph, cv::Mat& mat, Load load) {
    const int width = mat.cols;
    const int height = mat.rows;
    const uint32_t* in = graph.pixels.data();
    for (int y = 0; y < height; ++y) {
        uint8_t* sample = mat.ptr<uint8_t>(y);
        for (int x = 0; x < width; ++x, sample += 3) {
            const uint32_t value = load(in++);
            sample[0] = value & 0xFFu;
            sample[1] = (value >> 8) & 0xFFu;
            sample[2] = (value >> 16) & 0xFFu;
        }
    }
}

void store_directly(uint32_t* pixel, uint32_t value) { *pixel = value; }
uint32_t load_directly(const uint32_t* pixel) { return *pixel; }

template <void (*Store)(uint32_t*, uint32_t)>
void reference_to_graph(benchmark::State& state, Size size) {
    const Frame frame = make_frame(size);
    for (auto _ : state) {
        pack_frame(frame.mat, *frame.graph, Store);
        benchmark::ClobberMemory();
    }
    call("CVIMAGEDESTROY", {frame.image});
}

template <uint32_t (*Load)(const uint32_t*)>
void reference_from_graph(benchmark::State& state, Size size) {
    Frame frame = make_frame(size);
    for (auto _ : state) {
        unpack_frame(*frame.graph, frame.mat, Load);
        benchmark::DoNotOptimize(frame.mat.data);
        benchmark::ClobberMemory();
    }
    call("CVIMAGEDESTROY", {frame.image});
}

void module_from_graph(benchmark::State& state, Size size) {
    const Frame frame = make_frame(size);
    for (auto _ : state) {
        call("CVIMAGEFROMGRAPH", {0, 1, frame.image});
        benchmark::ClobberMemory();
    }
    call("CVIMAGEDESTROY", {frame.image});
}

// Keeps the console output and remembers each benchmark's median CPU time
// per iteration (the machine is shared, so wall time counts other processes'
// turns too), so that the ratios can be printed once all runs are done.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred) {
                ns_per_frame[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    std::map<std::string, double> ns_per_frame;
};

}  // namespace

int main(int argc, char** argv) {
    g_module = orvek::load_module("orvekcv", {ORVEKCV_MODULE_DIR}, {});
    using Loop = void (*)(benchmark::State&, Size);
    const std::vector<std::pair<std::string, Loop>> loops = {
        {"ToGraph/module/", module_to_graph},
        {"ToGraph/floor/", reference_to_graph<pixel_floor_store>},
        {"ToGraph/plain/", reference_to_graph<store_directly>},
        {"FromGraph/module/", module_from_graph},
        {"FromGraph/floor/", reference_from_graph<pixel_floor_load>},
        {"FromGraph/plain/", reference_from_graph<load_directly>},
    };
    for (const Size& size : kSizes) {
        for (const auto& [name, loop] : loops) {
            benchmark::RegisterBenchmark((name + size.label()).c_str(), loop, size)->Repetitions(kRepetitions);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nmedian of %d repetitions\n%-22s %11s %11s %11s %13s %13s\n", kRepetitions, "conversion",
                "module ns", "floor ns", "plain ns", "module/floor", "module/plain");
    for (const std::string what : {"ToGraph", "FromGraph"}) {
        for (const Size& size : kSizes) {
            const std::string label = size.label();
            const auto module = reporter.ns_per_frame.find(what + "/module/" + label);
            const auto floor = reporter.ns_per_frame.find(what + "/floor/" + label);
            const auto plain = reporter.ns_per_frame.find(what + "/plain/" + label);
            if (module == reporter.ns_per_frame.end() || floor == reporter.ns_per_frame.end() ||
                plain == reporter.ns_per_frame.end()) {
                continue;
            }
            std::printf("%-12s %-9s %11.0f %11.0f %11.0f %13.2f %13.2f\n", what.c_str(), label.c_str(), module->second,
                        floor->second, plain->second, module->second / floor->second, module->second / plain->second);
        }
    }
    benchmark::Shutdown();
    g_module.reset();
    orvgfx_graphs_clear();
    return 0;
}
