// The program entry of KIRANDEL.
#pragma once

namespace kirandel {

// Starts the clock and runs until its window is closed; returns the exit code. Of the command line
// the clock answers --help and --version (and then ends); the rest is the toolkit's or ignored.
int RunClockProgram(int argc, char** argv);

} // namespace kirandel
