// Independent tasks shared out among threads, as many as the machine has. Each task writes its
// own result, so what the tasks make does not depend on the threads or on their order.
#pragma once

#include <cstddef>
#include <functional>

namespace orvanel::maze {

// Runs task(0) .. task(count - 1), each once, and returns when all have ended.
void runInParallel(std::size_t count, const std::function<void(std::size_t)>& task);

}  // namespace orvanel::maze
