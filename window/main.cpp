// KIRANDEL, the desktop clock.
#include "window/program_entry.h"

int main(int argc, char** argv) {
    return kirandel::RunClockProgram(argc, argv);
}
