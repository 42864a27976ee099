// POSIX file calls of the unit layer: positioned reads and writes with
// pread/pwrite, so a page transfer is one system call and no seek state is
// shared between units.
#include "foundation/utility/units_rawfile.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel::units_raw {

// Without kWrite the file is opened read-only, even when kRead is not set either. On success err
// is 0 and the caller owns the descriptor until Close.
int Open(const std::string& path, unsigned flags, int& err) {
  int mode = O_CLOEXEC;
  if ((flags & kRead) && (flags & kWrite)) {
    mode |= O_RDWR;
  } else if (flags & kWrite) {
    mode |= O_WRONLY;
  } else {
    mode |= O_RDONLY;
  }
  if (flags & kCreate) mode |= O_CREAT;
  if (flags & kExclusive) mode |= O_EXCL;
  if (flags & kTruncate) mode |= O_TRUNC;
  // The process umask narrows 0666, so the permissions of a created file follow the user's
  // settings.
  const int fd = ::open(path.c_str(), mode, 0666);
  err = fd < 0 ? errno : 0;
  if (fd < 0) return kInvalidHandle;
  struct stat st {};
  // A read-only open of a directory succeeds on POSIX, so the type is tested here. Asking the
  // descriptor instead of the path tests the very object that was opened.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    err = EISDIR;
    return kInvalidHandle;
  }
  return fd;
}

// O_EXCL makes the name a claim: a clash moves on to the next counter value, and any other error
// ends the search at once. With TMPDIR unset, process 41 first tries /tmp/korvel_41_1.scr.
int OpenScratch(std::string& name, int& err) {
  static unsigned counter = 0;
  const char* dir = std::getenv("TMPDIR");
  std::string base = (dir && *dir) ? dir : "/tmp";
  if (base.back() != '/') base += '/';
  for (int attempt = 0; attempt < 1000; ++attempt) {
    name = base + "korvel_" + std::to_string(static_cast<long long>(::getpid())) + "_" +
           std::to_string(++counter) + ".scr";
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::unlink(name.c_str());  // gone from the directory; lives until closed
      err = 0;
      return fd;
    }
    if (errno != EEXIST) {
      err = errno;
      return kInvalidHandle;
    }
  }
  err = EEXIST;
  return kInvalidHandle;
}

// A count below size means the file ended: 100 bytes asked at offset 450 of a 500-byte file return
// 50.
std::int64_t ReadAt(int handle, void* data, std::size_t size, std::int64_t offset, int& err) {
  auto* p = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(handle, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      // An interrupted call moved no bytes, so the same position is tried again.
      if (errno == EINTR) continue;
      err = errno;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  err = 0;
  return static_cast<std::int64_t>(done);
}

// On failure the bytes of earlier rounds are already in the file.
bool WriteAt(int handle, const void* data, std::size_t size, std::int64_t offset, int& err) {
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(handle, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  err = 0;
  return true;
}

std::int64_t Size(int handle, int& err) {
  struct stat st {};
  if (::fstat(handle, &st) != 0) {
    err = errno;
    return -1;
  }
  err = 0;
  return static_cast<std::int64_t>(st.st_size);
}

bool Truncate(int handle, std::int64_t size, int& err) {
  const bool ok = ::ftruncate(handle, static_cast<off_t>(size)) == 0;
  err = ok ? 0 : errno;
  return ok;
}

bool Sync(int handle, int& err) {
  const bool ok = ::fsync(handle) == 0;
  err = ok ? 0 : errno;
  return ok;
}

// A failed close is not retried: Linux has released the descriptor by then, and its number may
// already belong to another file.
bool Close(int handle, int& err) {
  const bool ok = ::close(handle) == 0;
  err = ok ? 0 : errno;
  return ok;
}

}  // namespace korvel::units_raw
