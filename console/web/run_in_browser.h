// Everything a program's main() needs to run on the page that started it.
#pragma once

#include <functional>
#include <string_view>

#include "console/machine.h"

namespace orvanel::web {

// Runs the program of that name on the page's machine; the program ends through the machine,
// never by returning, and an internal fault ends it with a report naming the program.
int runInBrowser(std::string_view name, const std::function<void(Machine&)>& program);

}  // namespace orvanel::web
