/*
 * Asks the V4L2 driver directly whether a device offers motion JPEG at a given size.
 * device_offers_mjpg opens the device node, enumerates its MJPEG frame sizes with
 * VIDIOC_ENUM_FRAMESIZES, and tests each size with size_fits until one matches.
 */
#include "camera/v4l2_formats.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace orvekcv {

namespace {

// Only EINTR is retried, so a signal arriving during the ioctl does not end the enumeration early.
int ioctl_retrying(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = ::ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

bool size_fits(const v4l2_frmsizeenum& size, uint32_t width, uint32_t height) {
    if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
        return size.discrete.width == width && size.discrete.height == height;
    }
    const v4l2_frmsize_stepwise& range = size.stepwise;  // stepwise or continuous (step 1)
    auto within = [](uint32_t value, uint32_t low, uint32_t high, uint32_t step) {
        // A step of 0 accepts any value within the range. With min 160 and step 16, a width of 640
        // fits because (640 - 160) % 16 == 0, while 650 does not.
        return value >= low && value <= high && (step == 0 || (value - low) % step == 0);
    };
    return within(width, range.min_width, range.max_width, range.step_width) &&
           within(height, range.min_height, range.max_height, range.step_height);
}

}  // namespace

std::string device_path(int32_t index) { return "/dev/video" + std::to_string(index); }

bool device_offers_mjpg(int32_t index, int32_t width, int32_t height) {
    if (index < 0 || width <= 0 || height <= 0) return false;
    const int fd = ::open(device_path(index).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool offered = false;
    v4l2_frmsizeenum size{};
    size.pixel_format = V4L2_PIX_FMT_MJPEG;
    // The loop ends at the first index the driver refuses, or as soon as a size fits.
    for (size.index = 0; !offered && ioctl_retrying(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
        offered = size_fits(size, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
        if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;  // one range describes them all
    }
    ::close(fd);
    return offered;
}

}  // namespace orvekcv
