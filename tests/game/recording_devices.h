// Marker devices that write down what the step cycle asks of them, and can press a cursor key
// in the middle of a chosen count.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/marker_devices.h"

namespace orvanel::test {

inline const char* headingName(Heading heading) {
    switch (heading) {
        case Heading::up:
            return "U";
        case Heading::left:
            return "L";
        case Heading::right:
            return "R";
        case Heading::down:
            return "D";
    }
    return "?";
}

class RecordingDevices : public MarkerDevices {
  public:
    std::vector<std::string> log;
    // Called in the count of that number (from 1): a handler that runs and names a step.
    std::map<int, std::function<HandlerStep()>> pressDuringCount;

    void trapOn(Heading key) override { log.push_back(std::string("on ") + headingName(key)); }
    void trapOff(Heading key) override { log.push_back(std::string("off ") + headingName(key)); }
    void flushKeys() override { log.push_back("flush"); }
    void beep() override { log.push_back("beep"); }
    void stopTone() override { log.push_back("stop tone"); }
    std::optional<HandlerStep> countPasses(long passes) override {
        log.push_back("count " + std::to_string(passes));
        if (counts_ == countLimit) {
            throw std::runtime_error("the run never ends");
        }
        auto press = pressDuringCount.find(++counts_);
        if (press != pressDuringCount.end()) {
            return press->second();
        }
        return std::nullopt;
    }
    void playPitFall(int pitCell) override { log.push_back("pit fall " + std::to_string(pitCell)); }
    void playArrival() override { log.push_back("arrival"); }

    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& logged : log) {
            n += logged == entry;
        }
        return n;
    }

  private:
    static constexpr int countLimit = 1000;
    int counts_ = 0;
};

}  // namespace orvanel::test
