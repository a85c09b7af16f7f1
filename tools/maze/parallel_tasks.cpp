/*
 * Threads draw task numbers from one shared counter until it reaches the count, so a slow task
 * holds up only its own thread.
 */
#include "tools/maze/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace orvanel::maze {

void runInParallel(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k = next++; k < count; k = next++) {
            task(k);
        }
    };
    // hardware_concurrency may return 0, hence the 1; the caller works too, so 8 threads means 7
    // workers.
    const std::size_t threads =
        std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

}  // namespace orvanel::maze
