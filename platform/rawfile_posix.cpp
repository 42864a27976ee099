// POSIX raw file calls: positioned reads and writes with pread/pwrite, so a
// page or sector transfer is one system call and no seek state is shared.
#include "platform/rawfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel::platform {

namespace {

// Tells the write counts which file the new handle is on.
void NoteIdentity(int fd, bool known, const struct stat& st) {
  if (known) {
    rawfile_detail::NoteOpened(fd, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino));
  } else {
    rawfile_detail::NoteClosed(fd);
  }
}

// A file that goes when its handle is closed is made without a name where
// the system allows (O_TMPFILE): its inode in the folder of `path`, no
// directory entry to add and remove again, and nothing left behind by a run
// that is killed. -1 with `err` set when it failed for a reason of its own
// (no such folder, no permission); -2 when the system or the file system
// does not make unnamed files, and the file is to be made by name.
// With `exclusive`, a file already of that name is refused (EEXIST), as an
// exclusive creation by name would refuse it.
int OpenUnnamed(const std::string& path, int access, bool exclusive, int& err) {
#ifdef O_TMPFILE
  struct stat st {};
  if (exclusive && ::lstat(path.c_str(), &st) == 0) {
    err = EEXIST;
    return -1;
  }
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_TMPFILE | access | O_CLOEXEC, 0666);
  if (fd >= 0) return fd;
  // A kernel without O_TMPFILE sees a folder opened for writing (EISDIR);
  // a file system without it says EOPNOTSUPP.
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return -2;
  err = errno;
  return -1;
#else
  (void)path;
  (void)access;
  (void)exclusive;
  (void)err;
  return -2;
#endif
}

}  // namespace

int RawOpen(const std::string& path, unsigned flags, int& err) {
  int mode = O_CLOEXEC;
  if ((flags & kRawRead) && (flags & kRawWrite)) {
    mode |= O_RDWR;
  } else if (flags & kRawWrite) {
    mode |= O_WRONLY;
  } else {
    mode |= O_RDONLY;
  }
  if (flags & kRawCreate) mode |= O_CREAT;
  if (flags & kRawExclusive) mode |= O_EXCL;
  if (flags & kRawTruncate) mode |= O_TRUNC;
  const bool unnamed = (flags & kRawDeleteOnClose) && (flags & kRawCreate) && (flags & kRawWrite);
  int fd = unnamed ? OpenUnnamed(path, mode & (O_RDWR | O_WRONLY), (flags & kRawExclusive) != 0, err) : -2;
  if (fd == -1) return kInvalidRawHandle;
  const bool named = fd == -2;
  if (named) {
    fd = ::open(path.c_str(), mode, 0666);
    err = fd < 0 ? errno : 0;
    if (fd < 0) return kInvalidRawHandle;
  }
  err = 0;
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    ::close(fd);
    err = EISDIR;
    return kInvalidRawHandle;
  }
  NoteIdentity(fd, known, st);
  rawfile_detail::NoteName(fd, path);
  if (known && (flags & kRawTruncate)) rawfile_detail::NoteFileChanged(fd);
  // The name goes at once; the file lives on until its handle is closed.
  if (named && (flags & kRawDeleteOnClose)) ::unlink(path.c_str());
  return fd;
}

bool RawTryLock(int handle, int& err) {
  // flock, not fcntl: its lock belongs to the open file, so closing another
  // handle of this process on the same file does not let it go.
  int rc = 0;
  do {
    rc = ::flock(handle, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    err = 0;
    return true;
  }
  err = errno == EWOULDBLOCK ? EBUSY : errno;
  return false;
}

int RawOpenScratch(std::string& name, int& err) {
  // Counts the names made in this process, so that none is made twice: a
  // platform-layer static (below the foundation's module states) that no
  // reset may clear.
  static unsigned counter = 0;
  const char* dir = std::getenv("TMPDIR");
  std::string base = (dir && *dir) ? dir : "/tmp";
  if (base.back() != '/') base += '/';
  for (int attempt = 0; attempt < 1000; ++attempt) {
    name = base + "korvel_" + std::to_string(static_cast<long long>(::getpid())) + "_" + std::to_string(++counter) +
           ".scr";
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::unlink(name.c_str());  // gone from the directory; lives until closed
      struct stat st {};
      const bool known = ::fstat(fd, &st) == 0;
      NoteIdentity(fd, known, st);
      rawfile_detail::NoteName(fd, name);
      err = 0;
      return fd;
    }
    if (errno != EEXIST) {
      err = errno;
      return kInvalidRawHandle;
    }
  }
  err = EEXIST;
  return kInvalidRawHandle;
}

bool RawClose(int handle, int& err) {
  rawfile_detail::NoteClosed(handle);
  const bool ok = ::close(handle) == 0;
  err = ok ? 0 : errno;
  return ok;
}

bool RawViewsOffered() { return true; }

const void* RawMapView(int handle, std::int64_t size, int& err) {
  err = 0;
  if (size <= 0 || handle < 0) {
    err = EINVAL;
    return nullptr;
  }
  void* view = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, handle, 0);
  if (view == MAP_FAILED) {
    err = errno;
    return nullptr;
  }
  return view;
}

void RawUnmapView(const void* view, std::int64_t size) {
  if (view != nullptr && size > 0) ::munmap(const_cast<void*>(view), static_cast<std::size_t>(size));
}

std::int64_t RawReadAt(int handle, void* data, std::size_t size, std::int64_t offset, int& err) {
  if (const int fault = rawfile_detail::NextReadFault(); fault != 0) {
    err = fault;
    return -1;
  }
  auto* p = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(handle, p + done, size - done, static_cast<off_t>(offset + done));
    // A pipe (a command file handed over by another program) has no
    // offsets: its readers read it in order, so it is read where it stands.
    if (n < 0 && errno == ESPIPE) n = ::read(handle, p + done, size - done);
    if (n < 0) {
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

bool RawWriteAt(int handle, const void* data, std::size_t size, std::int64_t offset, int& err) {
  rawfile_detail::NoteFileChanged(handle);
  if (const int fault = rawfile_detail::NextWriteFault(handle); fault != 0) {
    err = fault;
    rawfile_detail::NoteWriteFailed(handle, err);
    return false;
  }
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(handle, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      rawfile_detail::NoteWriteFailed(handle, err);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  err = 0;
  return true;
}

std::int64_t RawSize(int handle, int& err) {
  struct stat st {};
  if (::fstat(handle, &st) != 0) {
    err = errno;
    return -1;
  }
  err = 0;
  return static_cast<std::int64_t>(st.st_size);
}

bool RawTruncate(int handle, std::int64_t size, int& err) {
  rawfile_detail::NoteFileChanged(handle);
  const bool ok = ::ftruncate(handle, static_cast<off_t>(size)) == 0;
  err = ok ? 0 : errno;
  return ok;
}

bool RawSync(int handle, int& err) {
  const bool ok = ::fsync(handle) == 0;
  err = ok ? 0 : errno;
  return ok;
}

bool RawExists(const std::string& path, int& err) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    err = 0;
    return true;
  }
  err = errno;
  return false;
}

bool RawIsWritable(const std::string& path, int& err) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    err = errno;
    return false;
  }
  // access() grants a privileged user everything; a file without any write
  // permission bit counts as read-only for every user.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    err = EACCES;
    return false;
  }
  if (::access(path.c_str(), W_OK) != 0) {
    err = errno;
    return false;
  }
  err = 0;
  return true;
}

bool RawRemove(const std::string& path, int& err) {
  const bool ok = ::unlink(path.c_str()) == 0;
  err = ok ? 0 : errno;
  return ok;
}

bool RawRename(const std::string& from, const std::string& to, int& err) {
  if (const int fault = rawfile_detail::NextRenameFault(); fault != 0) {
    err = fault;
    return false;
  }
  const bool ok = std::rename(from.c_str(), to.c_str()) == 0;
  err = ok ? 0 : errno;
  return ok;
}

}  // namespace korvel::platform
