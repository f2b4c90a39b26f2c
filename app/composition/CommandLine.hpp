#pragma once
// The program's command line: --help, --help-all and --version print and end
// the process before anything else starts (no display, no bus, no window);
// Qt's own options (-platform, -style …) are left to Qt; anything else is an
// error that ends the process with status 1.

#include <optional>

namespace ovra::CommandLine {

// The exit code when the command line asked to print and end, or was wrong;
// none to go on. Needs no display and leaves no application object behind.
std::optional<int> handle(int argc, char* argv[]);

}  // namespace ovra::CommandLine
