// One folder for the files of a fuzz target's inputs, made at the first input and removed at the
// end of the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace orvanel::fuzz {

class FuzzFolder {
  public:
    FuzzFolder() {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() /
                ("orvanel-fuzz-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directory(path_);
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Replaces the file of that name with the bytes.
    void write(std::string_view name, std::span<const std::uint8_t> bytes) const {
        std::ofstream file(path_ / std::string(name), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

  private:
    std::filesystem::path path_;
};

// The folder of this run: one for the whole process, so each input costs one file write.
inline FuzzFolder& fuzzFolder() {
    static FuzzFolder folder;
    return folder;
}

}  // namespace orvanel::fuzz
