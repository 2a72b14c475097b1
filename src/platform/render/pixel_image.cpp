#include "platform/render/pixel_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb/stb_image_write.h>

namespace sky {

Color PixelImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color(0.0f);
    }
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return Color(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]) / 255.0f;
}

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
    errno = 0;
    const bool flushed = !output.failed && std::fflush(file) == 0 && std::ferror(file) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !flushed || !closed) {
        const int cause = output.cause != 0 ? output.cause : flushError != 0 ? flushError : errno;
        error = "cannot write '" + path + "'" +
                (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string());
        return false;
    }
    return true;
}

}  // namespace sky
