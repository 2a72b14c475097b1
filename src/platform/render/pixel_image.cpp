/*
 * Reads, shrinks and saves images stored as tightly packed rows of four bytes per pixel. The
 * functions share that layout, so a pixel's offset is (y * width + x) * 4, and they rely on rgba
 * holding width * height * 4 bytes.
 */
#include "platform/render/pixel_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <stb/stb_image_write.h>

namespace sky {

Color PixelImage::Pixel(int x, int y) const {
    // Outside the image the answer is all zeros, alpha included, rather than an error.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color(0.0f);
    }
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return Color(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]) / 255.0f;
}

PixelImage ScaledDown(const PixelImage& image, int width) {
    if (width <= 0 || width >= image.width) {
        return image;
    }
    PixelImage out;
    out.width = width;
    // 1920 by 1080 at width 640 gives 1080 * 640 / 1920 = 360. The product is taken in 64 bits so
    // that large sizes do not overflow before the division.
    out.height =
        std::max(1, static_cast<int>(static_cast<long long>(image.height) * width / image.width));
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    // The source span of output cell i along an axis of n source and m output pixels.
    const auto span = [](int i, int n, int m) {
        // One span ends where the next begins, so no source pixel is skipped or counted twice: 5
        // pixels into 2 gives 0..2 and 2..5.
        const int begin = static_cast<int>(static_cast<long long>(i) * n / m);
        const int end = static_cast<int>(static_cast<long long>(i + 1) * n / m);
        return std::pair<int, int>(begin, std::max(end, begin + 1));
    };
    for (int y = 0; y < out.height; ++y) {
        const auto [top, bottom] = span(y, image.height, out.height);
        for (int x = 0; x < out.width; ++x) {
            const auto [left, right] = span(x, image.width, out.width);
            unsigned long sum[4] = {0, 0, 0, 0};
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    const std::size_t at = (static_cast<std::size_t>(sy) * image.width + sx) * 4;
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += image.rgba[at + c];
                    }
                }
            }
            const unsigned long count =
                static_cast<unsigned long>(bottom - top) * static_cast<unsigned long>(right - left);
            const std::size_t at = (static_cast<std::size_t>(y) * out.width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4
                // = 3, where plain division would give 2.
                out.rgba[at + c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    return out;
}

// On failure error holds the reason, but a file that was already opened stays on disk, perhaps
// incomplete.
bool WritePng(const std::string& path, const PixelImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "the image is empty";
        return false;
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        rgb.insert(rgb.end(), {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]});
    }
    // Written through our own file so that a short write or a failing close (a full disk) is
    // seen, which the library's own file writer does not report.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    struct Output {
        std::FILE* file;
        bool failed = false;
        int cause = 0;
    } output{file};
    // Captures nothing, so it converts to the plain function pointer the library takes; its state
    // arrives through context. After the first failure it ignores further data, which keeps the
    // original errno.
    const auto write = [](void* context, void* data, int size) {
        auto* out = static_cast<Output*>(context);
        if (!out->failed && size > 0 &&
            std::fwrite(data, 1, static_cast<std::size_t>(size), out->file) !=
                static_cast<std::size_t>(size)) {
            out->failed = true;
            out->cause = errno;
        }
    };
    const bool encoded = stbi_write_png_to_func(write, &output, image.width, image.height, 3,
                                                rgb.data(), image.width * 3) != 0;
    // Cleared so that an old value is not reported as the cause of a flush or close failure.
    errno = 0;
    // The flush pushes out buffered bytes, so an error that fwrite did not see yet shows up here.
    const bool flushed = !output.failed && std::fflush(file) == 0 && std::ferror(file) == 0;
    const int flushError = errno;
    // Closed whatever happened before, so the handle does not leak on failure.
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !flushed || !closed) {
        // The earliest known cause wins: the write, then the flush, then the close. If none is
        // set, the message names just the path.
        const int cause = output.cause != 0 ? output.cause : flushError != 0 ? flushError : errno;
        error = "cannot write '" + path + "'" +
                (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string());
        return false;
    }
    return true;
}

}  // namespace sky
