// Windows file calls of the unit layer through the C runtime: binary-mode
// handles, 64-bit seeks, and a positioned transfer as one seek plus one
// read or write (each unit owns its handle, so no seek state is shared).
#include "foundation/utility/units_rawfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>

namespace korvel::units_raw {

namespace {

// Sets err on failure only; the transfer functions clear it themselves once all is done.
bool SeekTo(int handle, std::int64_t offset, int& err) {
  if (::_lseeki64(handle, offset, SEEK_SET) < 0) {
    err = errno;
    return false;
  }
  return true;
}

}  // namespace

int Open(const std::string& path, unsigned flags, int& err) {
  // Binary mode stops the runtime from turning LF into CR LF, which would shift every later byte
  // offset.
  int mode = _O_BINARY | _O_NOINHERIT;
  if ((flags & kRead) && (flags & kWrite)) {
    mode |= _O_RDWR;
  } else if (flags & kWrite) {
    mode |= _O_WRONLY;
  } else {
    mode |= _O_RDONLY;
  }
  if (flags & kCreate) mode |= _O_CREAT;
  if (flags & kExclusive) mode |= _O_EXCL;
  if (flags & kTruncate) mode |= _O_TRUNC;
  std::error_code ec;
  // Tested before the open, so that a directory gives EISDIR as on POSIX. An error of the test
  // itself counts as no directory and leaves the open to report the cause.
  if (std::filesystem::is_directory(path, ec)) {
    err = EISDIR;
    return kInvalidHandle;
  }
  int fd = -1;
  // _sopen_s returns the error number itself. _SH_DENYNO lets other handles open the same file
  // meanwhile.
  err = ::_sopen_s(&fd, path.c_str(), mode, _SH_DENYNO, _S_IREAD | _S_IWRITE);
  if (err != 0 || fd < 0) {
    if (err == 0) err = EIO;
    return kInvalidHandle;
  }
  return fd;
}

int OpenScratch(std::string& name, int& err) {
  static unsigned counter = 0;
  std::error_code ec;
  std::string base;
  const char* dir = std::getenv("TMPDIR");
  if (dir && *dir) {
    base = dir;
  } else {
    // When TMPDIR is unset or empty the system's temporary directory serves, and the current
    // directory if that cannot be found.
    base = std::filesystem::temp_directory_path(ec).string();
    if (ec) base = ".";
  }
  // Both separators count, so C:/tmp/ gets no second one.
  if (base.back() != '\\' && base.back() != '/') base += '\\';
  for (int attempt = 0; attempt < 1000; ++attempt) {
    name = base + "korvel_" + std::to_string(static_cast<long long>(::_getpid())) + "_" +
           std::to_string(++counter) + ".scr";
    int fd = -1;
    // _O_TEMPORARY removes the file when its last handle is closed.
    const int rc = ::_sopen_s(&fd, name.c_str(),
                              _O_BINARY | _O_NOINHERIT | _O_RDWR | _O_CREAT | _O_EXCL | _O_TEMPORARY,
                              _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (rc == 0 && fd >= 0) {
      err = 0;
      return fd;
    }
    // Only a name already taken is worth another round, which uses the next counter value.
    if (rc != EEXIST) {
      err = rc != 0 ? rc : EIO;
      return kInvalidHandle;
    }
  }
  err = EEXIST;
  return kInvalidHandle;
}

// One seek is enough for the whole loop, since each _read moves the handle's position on by what
// it returned.
std::int64_t ReadAt(int handle, void* data, std::size_t size, std::int64_t offset, int& err) {
  if (!SeekTo(handle, offset, err)) return -1;
  auto* p = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    // _read reports its count as an int, so a single call must stay within INT_MAX. A request of 3
    // GiB goes as three chunks of 1,073,741,823 bytes and one of 3.
    const std::size_t chunk = std::min<std::size_t>(size - done, INT_MAX / 2);
    const int n = ::_read(handle, p + done, static_cast<unsigned>(chunk));
    if (n < 0) {
      err = errno;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  err = 0;
  return static_cast<std::int64_t>(done);
}

bool WriteAt(int handle, const void* data, std::size_t size, std::int64_t offset, int& err) {
  if (!SeekTo(handle, offset, err)) return false;
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const std::size_t chunk = std::min<std::size_t>(size - done, INT_MAX / 2);
    const int n = ::_write(handle, p + done, static_cast<unsigned>(chunk));
    if (n <= 0) {
      // A count of 0 sets no errno and would keep the loop running forever, so it is reported as a
      // full disc.
      err = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  err = 0;
  return true;
}

std::int64_t Size(int handle, int& err) {
  const __int64 n = ::_filelengthi64(handle);
  if (n < 0) {
    err = errno;
    return -1;
  }
  err = 0;
  return static_cast<std::int64_t>(n);
}

bool Truncate(int handle, std::int64_t size, int& err) {
  // Unlike _commit and _close, _chsize_s returns the error number directly, 0 on success.
  err = ::_chsize_s(handle, size);
  return err == 0;
}

bool Sync(int handle, int& err) {
  const bool ok = ::_commit(handle) == 0;
  err = ok ? 0 : errno;
  return ok;
}

bool Close(int handle, int& err) {
  const bool ok = ::_close(handle) == 0;
  err = ok ? 0 : errno;
  return ok;
}

}  // namespace korvel::units_raw
