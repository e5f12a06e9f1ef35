// One running game per data folder: two would overwrite each other's saves. The game holds an
// advisory lock (flock) on a lock file in the folder for as long as it runs; the kernel drops
// it when the process ends, however it ends.
#pragma once

#include <string>
#include <string_view>

namespace game {

class DataFolderLock {
 public:
  static constexpr std::string_view kFileName = "crocodile.lock";
  enum class Result { Held, InUse, Unavailable };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // InUse: another process holds the folder. Unavailable: the folder cannot be locked at all
  // (read-only, no lock support); *why says what happened.
  Result Acquire(const std::string& folder, std::string* why);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace game
