/*
 * Goes through descriptors 0 to 2 in rising order and fills each closed one with /dev/null.
 */
#include "battle/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool openStandardDescriptors() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the one just found closed.
    const int opened = open("/dev/null", O_RDWR);
    if (opened < 0) return false;
    // If open returned another number, dup2 puts it in the gap and the spare is closed.
    if (opened != descriptor) {
      const bool moved = dup2(opened, descriptor) == descriptor;
      close(opened);
      if (!moved) return false;
    }
  }
  return true;
}
