// The low-level direct-access file calls and the byte-order modes (cio.h).
//
// Each call is one positioned transfer of the raw file layer; the byte
// reversal of a swapped descriptor is done in place in the caller's buffer.
#include "resfile/storage/cio.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstddef>
#include <string>

#include "foundation/state/module_state.h"
#include "foundation/utility/units.h"
#include "platform/rawfile.h"
#include "resfile/storage/engine_state.h"

namespace korvel {

void CioCloseAll();

namespace {

// The name without trailing blanks; an all-blank name keeps one blank.
std::string_view TrimName(std::string_view name) {
  std::size_t n = name.size();
  while (n > 1 && name[n - 1] == ' ') --n;
  return name.substr(0, n);
}

bool ValidDescriptor(std::int64_t fd) {
  const auto& flags = EngineState().swapFlags;
  return fd >= 0 && fd < static_cast<std::int64_t>(flags.size());
}

// Descriptors opened here and not yet closed, so a reset can close them.
struct CioState {
  std::vector<bool> open;
  int lastWriteError = 0;  // the errno of the last failed write or size change
};
CioState& Cio() { return ModuleState<CioState, Lifetime::Model, ResetLayer::Results, CioCloseAll>::Get(); }
std::vector<bool>& OpenDescriptors() { return Cio().open; }

void MarkOpen(std::int64_t fd, bool isOpen) {
  auto& open = OpenDescriptors();
  if (fd < 0) return;
  if (fd >= static_cast<std::int64_t>(open.size())) open.resize(static_cast<std::size_t>(fd) + 1, false);
  open[static_cast<std::size_t>(fd)] = isOpen;
}

unsigned FlagsOfMode(std::int64_t mode, bool& known) {
  using namespace platform;
  known = true;
  switch (mode) {
    case kCioCreate: return kRawRead | kRawWrite | kRawCreate | kRawExclusive;
    case kCioOld: return kRawRead | kRawWrite;
    case kCioUnknown: return kRawRead | kRawWrite | kRawCreate;
    case kCioScratch: return kRawRead | kRawWrite | kRawCreate | kRawExclusive | kRawDeleteOnClose;
    case kCioRead: return kRawRead;
    default: known = false; return 0;
  }
}

}  // namespace

void CIOOPN(std::int64_t MODE, std::int64_t& IERR, std::int64_t& IFD, std::int64_t& NWORDS, std::string_view NAME) {
  IERR = 0;
  IFD = 0;
  NWORDS = 0;
  const std::string_view name = TrimName(NAME);
  if (name.size() > kCioMaxName) {
    IFD = -1;
    return;
  }
  bool known = false;
  const unsigned flags = FlagsOfMode(MODE, known);
  if (!known) {
    IERR = EINVAL;
    IFD = -1;
    return;
  }
  int err = 0;
  const int fd = platform::RawOpen(NativePath(name), flags, err);
  if (fd < 0) {
    IERR = err;
    IFD = -1;
    return;
  }
  const std::int64_t bytes = platform::RawSize(fd, err);
  NWORDS = bytes > 0 ? bytes / 8 : 0;
  auto& swapFlags = EngineState().swapFlags;
  if (fd >= static_cast<int>(swapFlags.size())) swapFlags.resize(static_cast<std::size_t>(fd) + 1, 0);
  swapFlags[static_cast<std::size_t>(fd)] = 0;
  MarkOpen(fd, true);
  IFD = fd;
}

void CIOTRF(std::int64_t IFD, std::int64_t IDIR, std::int64_t IADDR, std::int64_t NW, std::span<std::int64_t> BUF,
            std::int64_t& IERR, std::int64_t& NDONE) {
  IERR = 0;
  if (NW < 0 || NW > static_cast<std::int64_t>(BUF.size()) || IADDR < 0 || IADDR > INT64_MAX / 8) {
    IERR = EINVAL;
    NDONE = -1;
    return;
  }
  const auto fd = static_cast<int>(IFD);
  const std::int64_t offset = 8 * IADDR;
  const auto bytes = static_cast<std::size_t>(NW) * 8;
  int err = 0;
  if (IDIR == 1) return CioWriteWords(IFD, IADDR, BUF.first(static_cast<std::size_t>(NW)), IERR, NDONE);
  const std::int64_t got = platform::RawReadAt(fd, BUF.data(), bytes, offset, err);
  if (got < 0) {
    IERR = err;
    NDONE = -1;
    return;
  }
  if (got > 0 && CioSwapFlag(IFD) != 0) {
    // Whole 4-byte groups over what was read; the buffer holds whole 8-byte
    // words, so the last group is always inside it.
    std::span<std::byte> bytesView = std::as_writable_bytes(BUF);
    const auto groups = (static_cast<std::size_t>(got) + 3) / 4;
    for (std::size_t g = 0; g < groups; ++g) {
      std::reverse(bytesView.begin() + static_cast<std::ptrdiff_t>(4 * g),
                   bytesView.begin() + static_cast<std::ptrdiff_t>(4 * g + 4));
    }
  }
  NDONE = got / 8;
}

void CioWriteWords(std::int64_t IFD, std::int64_t IADDR, std::span<const std::int64_t> words, std::int64_t& IERR,
                   std::int64_t& NDONE) {
  IERR = 0;
  if (IADDR < 0 || IADDR > INT64_MAX / 8) {
    IERR = EINVAL;
    NDONE = -1;
    return;
  }
  int err = 0;
  if (!platform::RawWriteAt(static_cast<int>(IFD), words.data(), words.size() * 8, 8 * IADDR, err)) {
    IERR = err;
    Cio().lastWriteError = err;
    NDONE = -1;
    return;
  }
  NDONE = static_cast<std::int64_t>(words.size());
}

bool CioZeroPastEnd(std::int64_t IFD, std::int64_t IADDR, std::int64_t NW, std::int64_t& IERR) {
  IERR = 0;
  if (IADDR < 0 || NW < 0 || IADDR > INT64_MAX / 8 - NW) return false;
  int err = 0;
  const std::int64_t size = platform::RawSize(static_cast<int>(IFD), err);
  if (size < 0) {
    IERR = err;
    return false;
  }
  if (size > 8 * IADDR) return false;
  if (!platform::RawTruncate(static_cast<int>(IFD), 8 * (IADDR + NW), err)) {
    IERR = err;
    Cio().lastWriteError = err;
    return false;
  }
  return true;
}

int CioLastWriteError() { return Cio().lastWriteError; }
void CioClearWriteError() { Cio().lastWriteError = 0; }

void CIOCMT(std::int64_t IFD, std::int64_t& IERR, std::int64_t& IRES) {
  IERR = 0;
  int err = 0;
  const bool ok = platform::RawSync(static_cast<int>(IFD), err);
  IRES = ok ? 0 : -1;
  if (!ok) IERR = err;
}

void CIOCLS(std::int64_t IFD, std::int64_t& IERR, std::int64_t& IRES) {
  IERR = 0;
  int err = 0;
  const bool ok = platform::RawClose(static_cast<int>(IFD), err);
  IRES = ok ? 0 : -1;
  if (!ok) IERR = err;
  if (ValidDescriptor(IFD)) EngineState().swapFlags[static_cast<std::size_t>(IFD)] = 0;
  MarkOpen(IFD, false);
}

void CIOSWP(std::int64_t IFD, std::int32_t IFLAG) {
  if (!ValidDescriptor(IFD)) return;
  EngineState().swapFlags[static_cast<std::size_t>(IFD)] = IFLAG;
}

std::int32_t CioSwapFlag(std::int64_t IFD) {
  return ValidDescriptor(IFD) ? EngineState().swapFlags[static_cast<std::size_t>(IFD)] : 0;
}

void CIORNM(std::string_view NAME1, std::string_view NAME2, std::int64_t& IERR, std::int64_t& IRES) {
  IERR = 0;
  const std::string_view from = TrimName(NAME1);
  const std::string_view to = TrimName(NAME2);
  if (from.size() > kCioMaxName || to.size() > kCioMaxName) {
    IRES = -17;
    return;
  }
  const std::string oldName = NativePath(from);
  const std::string newName = NativePath(to);
  int err = 0;
  if (!platform::RawExists(oldName, err)) {
    if (err == ENOENT) {
      IRES = 1;
      return;
    }
    // The test itself failed: nothing is known about the file, so nothing
    // may be reported as renamed.
    IERR = err;
    IRES = -1;
    return;
  }
  if (!platform::RawIsWritable(oldName, err)) {
    IERR = err;
    IRES = -18;
    return;
  }
  // A file renamed onto its own name is left as it is (removing the "old
  // copy" first would remove the file itself).
  if (oldName == newName) {
    IRES = 0;
    return;
  }
  if (platform::RawExists(newName, err) && !platform::RawRemove(newName, err)) {
    IERR = err;
    IRES = -16;
    return;
  }
  if (!platform::RawRename(oldName, newName, err)) {
    IERR = err;
    IRES = -1;
    return;
  }
  IRES = 0;
}

std::int64_t SWPM00(std::int64_t MODE, std::int64_t IU) {
  if (IU < 1 || IU > kSwapModeUnits) return 0;
  std::int64_t& mode = EngineState().swapModes[static_cast<std::size_t>(IU)];
  if (MODE == 0) return mode;
  mode = MODE;
  return MODE;
}

// Closes every descriptor still open: the reset of the descriptor table,
// which the engine reset also runs before it starts the engine afresh.
void CioCloseAll() {
  auto& open = OpenDescriptors();
  for (std::size_t fd = 0; fd < open.size(); ++fd) {
    if (!open[fd]) continue;
    int err = 0;
    platform::RawClose(static_cast<int>(fd), err);
  }
  open.clear();
}

}  // namespace korvel
