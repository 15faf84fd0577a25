#pragma once

#include <functional>
#include <string>

// The end of a command that plays matches: its JSON (when a file was
// named), then its table on standard output. The output was checked before
// the work, but a write can still fail (a full disk): the table then still
// reaches standard output, and the message says where it is.
void writeFiguresAndTable(const std::string& jsonPath, const std::function<std::string()>& json,
                          const std::string& table);
