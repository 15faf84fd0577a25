#pragma once

#include <string>

#include "companion/variants/variant.h"

// Reads Skills.xml and chara.txt of folder as skill-battle reads them, with
// its messages, but naming each file by its path in the folder
// ("new/Skills.xml: line 40, column 17: ..."): a command that reads two
// folders says which one is at fault. A roster that cannot be opened is
// "new/chara.txt: cannot be opened". Throws std::runtime_error with the one
// message.
PlayInputs loadFolderInputs(const std::string& folder);
