#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

// The files and folders battle-lab's options name, checked before a
// subcommand does any work: a run that would end by failing to write its
// output, or by writing it over one of its inputs, is refused at once
// instead of after every match has been played.

// A file or folder option: an empty text names nothing, and is refused
// instead of being taken as the option not given (--out "" would write
// ./resultia.txt).
CLI::Validator fileName();

// Refuses an output that is one of inputs: the same file (device and inode,
// links followed, so a symbolic or a hard link to an input counts), or, for
// an output that does not exist yet, a path that ends where an input's
// path does once links are followed. A device, a FIFO or a socket (/dev/null,
// /dev/stdout) is no input's file. Inputs that are not there are skipped.
// Throws std::runtime_error naming both: "--json t.json: is the same file
// as the input Skills.xml". option is the option that named the output, or
// empty for a file a subcommand writes by default.
void refuseInputAsOutput(const std::string& option, const std::string& path,
                         const std::vector<std::string>& inputs);

// Refuses an output that cannot be written: a folder, a file the user may
// not write, a file whose folder is missing or may not be written (a file
// is put in place by a rename in that folder). Links are followed as the
// file writer follows them. Throws std::runtime_error: "--json
// /no/such/t.json: cannot be written: its folder /no/such: No such file or
// directory".
void requireWritable(const std::string& option, const std::string& path);

// Both checks, inputs first; none for "-", standard output.
void checkOutput(const std::string& option, const std::string& path,
                 const std::vector<std::string>& inputs);
