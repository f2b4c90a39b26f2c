#pragma once
// The program's own command-line options: --help and --version print and end
// the process before anything else starts (no display, no lock, no window).
// Every other argument is left to Qt (-platform, -style …).

#include <optional>

namespace ovra::CommandLine {

// The exit code when an option asked to print and end; none to go on.
// Needs no application object and leaves none behind.
std::optional<int> handle(int argc, char* argv[]);

}  // namespace ovra::CommandLine
