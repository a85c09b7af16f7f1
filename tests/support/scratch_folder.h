// A fresh, empty folder for one test's files, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace orvanel {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device entropy;
        // Two random draws in the name keep tests that run at the same time in separate folders.
        path_ = std::filesystem::temp_directory_path() /
                ("orvanel-test-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directory(path_);
    }
    ~ScratchFolder() {
        // With an error code remove_all reports failure without throwing; an exception leaving a
        // destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy's destructor would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write(std::string_view name, std::string_view bytes) const {
        // Replaces a file of that name; the temporary stream closes with the statement, so the
        // bytes can be read back at once.
        std::ofstream(path_ / std::string(name), std::ios::binary) << bytes;
    }
    std::string read(std::string_view name) const {
        std::ifstream file(path_ / std::string(name), std::ios::binary);
        // A missing file reads as an empty string; holds() tells the two apart.
        return {std::istreambuf_iterator<char>(file), {}};
    }
    bool holds(std::string_view name) const {
        return std::filesystem::exists(path_ / std::string(name));
    }
    // Removes the files whose names start so, and tells how many there were.
    int removeStartingWith(std::string_view prefix) const {
        int removed = 0;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            // An empty prefix matches every entry.
            if (entry.path().filename().string().starts_with(prefix)) {
                removed += std::filesystem::remove(entry.path()) ? 1 : 0;
            }
        }
        return removed;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace orvanel
