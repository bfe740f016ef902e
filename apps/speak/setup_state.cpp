#include "apps/speak/setup_state.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace speak {

namespace fs = std::filesystem;

std::string SetupState(const std::vector<fs::path>& files) {
    std::string state;
    for (const fs::path& file : files) {
        std::error_code sizeError, timeError;
        const auto size = fs::file_size(file, sizeError);
        const auto changed = fs::last_write_time(file, timeError);
        state += file.string() + "\t";
        std::error_code typeError;
        const fs::file_type type = fs::status(file, typeError).type();
        if (sizeError || timeError)
            // A FIFO, a device or a link in a loop in a file's place is no
            // missing file, nor one another: the set-up looks again and names it.
            state += type == fs::file_type::not_found
                         ? std::string("missing\n")
                         : "type " + std::to_string(static_cast<int>(type)) + " " + typeError.message() + "\n";
        else
            state += std::to_string(size) + "\t" + std::to_string(changed.time_since_epoch().count()) + "\n";
    }
    return state;
}

std::string RecordedSetupState(const fs::path& record) {
    std::ifstream in(record, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool RecordSetupState(const fs::path& record, const std::string& state) {
    fs::path temporary = record;
    temporary += ".new" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << state) || !out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temporary, record, ec);
    if (!ec) return true;
    fs::remove(temporary, ec);
    return false;
}

} // namespace speak
