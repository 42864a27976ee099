// Windows raw file calls through the C runtime: binary-mode handles, 64-bit
// seeks, and a positioned transfer as one seek plus one read or write (each
// user owns its handle, so no seek state is shared).
#include "platform/rawfile.h"
#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>

namespace korvel::platform {

namespace {

bool SeekTo(int handle, std::int64_t offset, int& err) {
  if (::_lseeki64(handle, offset, SEEK_SET) < 0) {
    err = errno;
    return false;
  }
  return true;
}

bool IsDirectoryPath(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The errno value of a Win32 error code, for the few that callers tell apart.
int ErrnoOfWin32(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_INVALID_NAME: return EINVAL;
    default: return EIO;
  }
}

// Tells the write counts which file the new handle is on (the volume and
// the file's index on it).
void NoteIdentity(int fd) {
  BY_HANDLE_FILE_INFORMATION info{};
  const auto h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (h != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(h, &info)) {
    rawfile_detail::NoteOpened(fd, info.dwVolumeSerialNumber,
                               (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
  } else {
    rawfile_detail::NoteClosed(fd);
  }
}

}  // namespace

int RawOpen(const std::string& path, unsigned flags, int& err) {
  int mode = _O_BINARY | _O_NOINHERIT;
  if ((flags & kRawRead) && (flags & kRawWrite)) {
    mode |= _O_RDWR;
  } else if (flags & kRawWrite) {
    mode |= _O_WRONLY;
  } else {
    mode |= _O_RDONLY;
  }
  if (flags & kRawCreate) mode |= _O_CREAT;
  if (flags & kRawExclusive) mode |= _O_EXCL;
  if (flags & kRawTruncate) mode |= _O_TRUNC;
  if (flags & kRawDeleteOnClose) mode |= _O_TEMPORARY;
  if (IsDirectoryPath(path)) {
    err = EISDIR;
    return kInvalidRawHandle;
  }
  int fd = -1;
  err = ::_sopen_s(&fd, path.c_str(), mode, _SH_DENYNO, _S_IREAD | _S_IWRITE);
  if (err != 0 || fd < 0) {
    if (err == 0) err = EIO;
    return kInvalidRawHandle;
  }
  NoteIdentity(fd);
  rawfile_detail::NoteName(fd, path);
  if (flags & kRawTruncate) rawfile_detail::NoteFileChanged(fd);
  return fd;
}

int RawOpenScratch(std::string& name, int& err) {
  // Counts the names made in this process, so that none is made twice: a
  // platform-layer static (below the foundation's module states) that no
  // reset may clear.
  static unsigned counter = 0;
  std::string base;
  if (const std::optional<std::string> dir = ScratchFolderSetting(); dir) {
    base = *dir;
  } else {
    char buffer[MAX_PATH + 1] = {};
    const DWORD n = ::GetTempPathA(sizeof buffer, buffer);
    base = (n > 0 && n <= MAX_PATH) ? std::string(buffer, n) : std::string(".");
  }
  if (base.back() != '\\' && base.back() != '/') base += '\\';
  for (int attempt = 0; attempt < 1000; ++attempt) {
    name = base + "korvel_" + std::to_string(static_cast<long long>(::_getpid())) + "_" + std::to_string(++counter) +
           ".scr";
    int fd = -1;
    // _O_TEMPORARY removes the file when its last handle is closed.
    const int rc = ::_sopen_s(&fd, name.c_str(), _O_BINARY | _O_NOINHERIT | _O_RDWR | _O_CREAT | _O_EXCL | _O_TEMPORARY,
                              _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (rc == 0 && fd >= 0) {
      NoteIdentity(fd);
      rawfile_detail::NoteName(fd, name);
      err = 0;
      return fd;
    }
    if (rc != EEXIST) {
      err = rc != 0 ? rc : EIO;
      return kInvalidRawHandle;
    }
  }
  err = EEXIST;
  return kInvalidRawHandle;
}

namespace {
// The locked byte: far beyond the data of any file, so that the lock, which
// the system enforces on the bytes it covers, stops no read or write.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFF0;
}  // namespace

bool RawTryLock(int handle, int& err) {
  const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(handle));
  if (file == INVALID_HANDLE_VALUE) {
    err = EBADF;
    return false;
  }
  OVERLAPPED at{};
  at.OffsetHigh = kLockOffsetHigh;
  if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    err = 0;
    return true;
  }
  const DWORD why = ::GetLastError();
  err = why == ERROR_LOCK_VIOLATION || why == ERROR_IO_PENDING || why == ERROR_SHARING_VIOLATION ? EBUSY : ENOLCK;
  return false;
}

bool RawClose(int handle, int& err) {
  rawfile_detail::NoteClosed(handle);
  // A lock goes with the handle; given back first, so that another process
  // can take it at once (the system frees a closed handle's locks later).
  if (const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(handle)); file != INVALID_HANDLE_VALUE) {
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    ::UnlockFileEx(file, 0, 1, 0, &at);
  }
  const bool ok = ::_close(handle) == 0;
  err = ok ? 0 : errno;
  return ok;
}

// Views are not offered here: the page layer reads through its handle.
bool RawViewsOffered() { return false; }

const void* RawMapView(int /*handle*/, std::int64_t /*size*/, int& err) {
  err = ENOSYS;
  return nullptr;
}

void RawUnmapView(const void* /*view*/, std::int64_t /*size*/) {}

std::int64_t RawReadAt(int handle, void* data, std::size_t size, std::int64_t offset, int& err) {
  if (const int fault = rawfile_detail::NextReadFault(); fault != 0) {
    err = fault;
    return -1;
  }
  if (!SeekTo(handle, offset, err)) return -1;
  auto* p = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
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

bool RawWriteAt(int handle, const void* data, std::size_t size, std::int64_t offset, int& err) {
  rawfile_detail::NoteFileChanged(handle);
  if (const int fault = rawfile_detail::NextWriteFault(handle); fault != 0) {
    err = fault;
    rawfile_detail::NoteWriteFailed(handle, err);
    return false;
  }
  if (!SeekTo(handle, offset, err)) return false;
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const std::size_t chunk = std::min<std::size_t>(size - done, INT_MAX / 2);
    const int n = ::_write(handle, p + done, static_cast<unsigned>(chunk));
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      rawfile_detail::NoteWriteFailed(handle, err);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  err = 0;
  return true;
}

std::int64_t RawSize(int handle, int& err) {
  const __int64 n = ::_filelengthi64(handle);
  if (n < 0) {
    err = errno;
    return -1;
  }
  err = 0;
  return static_cast<std::int64_t>(n);
}

bool RawTruncate(int handle, std::int64_t size, int& err) {
  rawfile_detail::NoteFileChanged(handle);
  err = ::_chsize_s(handle, size);
  return err == 0;
}

bool RawSync(int handle, int& err) {
  const bool ok = ::_commit(handle) == 0;
  err = ok ? 0 : errno;
  return ok;
}

bool RawExists(const std::string& path, int& err) {
  if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
    err = 0;
    return true;
  }
  err = ErrnoOfWin32(::GetLastError());
  return false;
}

bool RawIsWritable(const std::string& path, int& err) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    err = ErrnoOfWin32(::GetLastError());
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    err = EACCES;
    return false;
  }
  err = 0;
  return true;
}

bool RawRemove(const std::string& path, int& err) {
  if (::DeleteFileA(path.c_str())) {
    err = 0;
    return true;
  }
  err = ErrnoOfWin32(::GetLastError());
  return false;
}

bool RawRename(const std::string& from, const std::string& to, int& err) {
  if (const int fault = rawfile_detail::NextRenameFault(); fault != 0) {
    err = fault;
    return false;
  }
  if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    err = 0;
    return true;
  }
  err = ErrnoOfWin32(::GetLastError());
  return false;
}

}  // namespace korvel::platform
