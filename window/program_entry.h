// The program entry of KIRANDEL.
#pragma once

namespace kirandel {

// Starts the clock and runs until its window is closed; returns the exit code. The command line
// is the toolkit's; the clock reads none of it.
int RunClockProgram(int argc, char** argv);

} // namespace kirandel
