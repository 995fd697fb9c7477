// The program's command line: the options a player may give, read the same
// way on every system. Everything else on the line is left alone, as the
// program always did.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct StartOptions {
    // --scale S: the window's device scale (1, 1.5, 2, ...), over the desktop's.
    std::optional<double> scale;
    // --ppi N: the logical pixels per inch the layout measure works with,
    // instead of 96, as an old system's large-fonts setting did.
    std::optional<int> pixelsPerInch;
    // --help: print the usage and end.
    bool help = false;
};

// A value out of its range or not a number; the message says which.
class ECommandLine : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `arguments` without the program's name. Accepts "--scale 2" and "--scale=2".
StartOptions ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints.
std::string CommandLineUsage(const std::string& program);
