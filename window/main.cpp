// KIRANDEL, the desktop clock.
#include "program_entry.h"

int main(int argc, char** argv) {
    return kirandel::RunClockProgram(argc, argv);
}
