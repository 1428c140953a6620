/*
 * Reads a whole file into a string, or returns nothing and fills in the error. Existence, kind and
 * reported size are checked before the file is opened, and the length actually read is checked
 * afterwards.
 */
#include "engine/data/TextFile.h"

#include <fstream>
#include <iterator>

namespace engine {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error, std::size_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = file.string() + " does not exist";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = file.string() + " is not a file" + (std::filesystem::is_directory(status) ? " (it is a folder)" : "");
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // A size that cannot be determined is not an error here; the read goes ahead and the later
    // check decides.
    if (!ec && size > maxBytes) {
        error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "cannot open " + file.string();
            return std::nullopt;
        }
        std::string text;
        if (!ec) text.reserve(static_cast<std::size_t>(size));
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            error = "cannot read " + file.string();
            return std::nullopt;
        }
        // The file may have grown since its size was taken, or the size was unknown. Exactly
        // maxBytes bytes still pass.
        if (text.size() > maxBytes) {
            error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        return text;
    } catch (const std::exception& e) {
        error = "cannot read " + file.string() + ": " + e.what();
        return std::nullopt;
    }
}

} // namespace engine
