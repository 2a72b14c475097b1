/*
 * Builds a stamp through the error_code overloads, so a failed query gives the default stamp, with
 * exists false, instead of an exception or a half-filled result.
 */
#include "platform/data/file_stamp.h"

namespace sky {

FileStamp FileStamp::Of(const std::filesystem::path& file) {
    std::error_code code;
    FileStamp stamp;
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code) {
        return stamp;
    }
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(file, code);
    if (code) {
        return stamp;
    }
    stamp.exists = true;
    stamp.size = size;
    stamp.time = time;
    return stamp;
}

}  // namespace sky
