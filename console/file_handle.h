// An open stdio file that is closed when its owner goes.
#pragma once

#include <cstdio>
#include <memory>

namespace orvanel {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace orvanel
