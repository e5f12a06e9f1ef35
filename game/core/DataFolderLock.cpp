/*
 * Opens or creates the lock file and takes a non-blocking exclusive flock on it; the open
 * descriptor is the lock, so fd_ stays open while the folder is held.
 */
#include "game/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace game {

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::string* why) {
  // Drops a lock this object already holds, so a repeated call cannot leak the old descriptor or
  // collide with it.
  Release();
  const std::string path = folder + "/" + std::string(kFileName);
  // The lock file stays in place between runs: removing it would let two games lock two files.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    if (why) *why = "cannot open " + path + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Copied first because close() may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      if (why) *why = "the data folder " + folder + " is in use by another running game";
      return Result::InUse;
    }
    if (why) *why = "cannot lock " + path + ": " + std::strerror(err);
    return Result::Unavailable;
  }
  fd_ = fd;
  return Result::Held;
}

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace game
