#pragma once

// Opens /dev/null on each of standard input, output and error that is
// closed, so that no file the program opens later takes its number and
// receives what is meant for the terminal. False when that fails.
bool openStandardDescriptors();
