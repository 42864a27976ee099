// The unit table and the record formats of numbered units (see units.h).
//
// Each open unit owns one operating-system handle and its own position; all
// transfers are positioned (platform/rawfile.h), so units never disturb each
// other. Sequential reads go through a per-unit read buffer (one system call
// per 64 KiB, not per record); writes go straight to the file, one system
// call per record, so a log survives a crash up to its last line.
#include "foundation/utility/units.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/utility/endian.h"
#include "platform/files.h"
#include "platform/rawfile.h"

namespace korvel {

namespace {

constexpr std::size_t kReadBufferBytes = 64 * 1024;
constexpr std::int64_t kMaxRecordBytes = 0x7FFFFFFF;  // one 4-byte length word
constexpr std::size_t kFrameBytes = 4;

struct Unit {
  std::int32_t number = 0;
  std::string name;  // native path as opened; empty for a scratch file
  std::string key;   // absolute, normalised path for finding a unit by file
  int handle = platform::kInvalidRawHandle;
  UnitForm form = UnitForm::Formatted;
  bool direct = false;
  bool readable = false;
  bool writable = false;
  bool scratch = false;
  bool bigEndianFraming = false;  // record lengths of a big-endian machine's file
  std::int64_t recordLength = 0;  // bytes; 0 for none
  std::int64_t pos = 0;           // sequential position in bytes
  std::int64_t size = 0;          // file size as this unit has made it
  // The count of writes to this unit's file when size was last taken from
  // the system: while no handle has written the file since, the size holds.
  long long sizeAtWrites = -1;
  bool writeFailed = false;  // a write since the open failed

  // Sequential read buffer: bytes [bufferStart, bufferStart + bufferLength).
  std::vector<char> buffer;
  std::int64_t bufferStart = 0;
  std::size_t bufferLength = 0;

  // Assembly area for one record with its line end or framing, reused.
  std::vector<unsigned char> outgoing;
};

struct UnitsState {
  static constexpr bool kUsedAtExit = true;  // never destroyed: used at exit
  // Changing state: the connected units by number.
  std::unordered_map<std::int32_t, std::unique_ptr<Unit>> units;
  // The unit found last, looked up again for every record of a file read
  // or written record by record; forgotten whenever the table changes.
  std::int32_t lastNumber = 0;
  Unit* last = nullptr;
  bool exitHandlerInstalled = false;
  // The system's error code of the last file write that failed (0: none).
  int lastWriteError = 0;
  int lastOpenError = 0;
};

UnitsState& State() {
  return ModuleState<UnitsState, Lifetime::Program, ResetLayer::Foundation, ResetUnitsState>::Get();
}

// The invariant of an open unit, checked at the public entries in debug builds.
[[maybe_unused]] bool UnitIsSound(const Unit& u) {
  return u.handle != platform::kInvalidRawHandle && (!u.direct || u.recordLength > 0) && u.pos >= 0 && u.size >= 0 &&
         u.bufferLength <= u.buffer.size() && (u.readable || u.writable);
}

Unit* Find(std::int32_t unit) {
  UnitsState& st = State();
  if (st.last != nullptr && st.lastNumber == unit) return st.last;
  const auto it = st.units.find(unit);
  if (it == st.units.end()) return nullptr;
  st.lastNumber = unit;
  st.last = it->second.get();
  return st.last;
}

void ForgetFound() { State().last = nullptr; }

std::uint32_t FrameLength(const Unit& u, const unsigned char* frame) {
  return u.bigEndianFraming ? ReadUint32BE(frame) : ReadUint32LE(frame);
}

bool IsStandardUnit(std::int32_t unit) { return unit == kStandardInputUnit || unit == kStandardOutputUnit; }

void CloseAllAtExit() {
  UnitCloseAll();
  std::fflush(stdout);
}

void InstallExitHandler() {
  auto& st = State();
  if (st.exitHandlerInstalled) return;
  st.exitHandlerInstalled = true;
  std::atexit(CloseAllAtExit);
}

int OpenErrorStatus(int err) {
  switch (err) {
    case ENOENT: return kIoFileNotFound;
    case EEXIST: return kIoFileAlreadyExists;
    case EACCES:
    case EPERM: return kIoAccessNotAllowed;
    case EROFS: return kIoReadOnlyOrLocked;
    case EMFILE:
    case ENFILE: return kIoTooManyOpenFiles;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ENOTDIR: return kIoFileNameError;
    case ENOSPC: return kIoNoSpaceLeft;
    default: return kIoOpenFailure;
  }
}

int WriteErrorStatus(int err) {
#ifdef EDQUOT
  if (err == EDQUOT) return kIoNoSpaceLeft;
#endif
  return err == ENOSPC ? kIoNoSpaceLeft : kIoWriteError;
}

bool AccessRefused(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// Every file write of the layer passes here (and through the raw files' fault
// seam, which UnitsFailNthWrite drives).
int& LastWriteError() { return State().lastWriteError; }

}  // namespace

int UnitLastOpenError() { return State().lastOpenError; }

namespace {

int WriteFileAt(Unit& u, const void* data, std::size_t size, std::int64_t offset) {
  int err = 0;
  if (!platform::RawWriteAt(u.handle, data, size, offset, err)) {
    u.writeFailed = true;
    LastWriteError() = err;
    return WriteErrorStatus(err);
  }
  u.size = std::max(u.size, offset + static_cast<std::int64_t>(size));
  return kIoOk;
}

// Writes one sequential record held in u.outgoing at the current position;
// the record becomes the last one of the file.
int WriteSequentialRecord(Unit& u) {
  u.bufferLength = 0;
  const std::int64_t start = u.pos;
  const std::int64_t oldSize = u.size;
  if (int s = WriteFileAt(u, u.outgoing.data(), u.outgoing.size(), start); s != kIoOk) return s;
  u.pos = start + static_cast<std::int64_t>(u.outgoing.size());
  if (u.pos < oldSize) {
    int err = 0;
    if (!platform::RawTruncate(u.handle, u.pos, err)) {
      u.writeFailed = true;
      return WriteErrorStatus(err);
    }
    u.size = u.pos;
  }
  return kIoOk;
}

// Reads up to `size` bytes at the sequential position through the read
// buffer and advances the position. Returns the bytes read, or -1 on error.
std::int64_t ReadSequential(Unit& u, void* data, std::size_t size) {
  auto* out = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const bool inBuffer = u.pos >= u.bufferStart && u.pos < u.bufferStart + static_cast<std::int64_t>(u.bufferLength);
    if (!inBuffer) {
      const std::size_t want = size - done;
      int err = 0;
      if (want >= kReadBufferBytes) {  // large transfer: straight into the caller's memory
        const std::int64_t n = platform::RawReadAt(u.handle, out + done, want, u.pos, err);
        if (n < 0) return -1;
        u.pos += n;
        done += static_cast<std::size_t>(n);
        break;
      }
      if (u.buffer.empty()) u.buffer.resize(kReadBufferBytes);
      const std::int64_t n = platform::RawReadAt(u.handle, u.buffer.data(), u.buffer.size(), u.pos, err);
      if (n < 0) return -1;
      u.bufferStart = u.pos;
      u.bufferLength = static_cast<std::size_t>(n);
      if (n == 0) break;
    }
    const auto offset = static_cast<std::size_t>(u.pos - u.bufferStart);
    const std::size_t take = std::min(size - done, u.bufferLength - offset);
    std::copy_n(u.buffer.data() + offset, take, out + done);
    done += take;
    u.pos += static_cast<std::int64_t>(take);
  }
  return static_cast<std::int64_t>(done);
}

// Status of a sequential record operation on `unit`, or kIoOk and the unit.
int SequentialUnit(std::int32_t unit, UnitForm form, Unit*& u) {
  if (unit < 0) return kIoInvalidUnit;
  u = Find(unit);
  if (u == nullptr) return kIoOpenRequired;
  assert(UnitIsSound(*u));
  if (u->direct) return kIoMixedAccessMode;
  if (u->form != form) return kIoInconsistentRecordType;
  return kIoOk;
}

int DirectUnit(std::int32_t unit, std::int64_t record, Unit*& u) {
  if (unit < 0) return kIoInvalidUnit;
  u = Find(unit);
  if (u == nullptr) return IsStandardUnit(unit) ? kIoMixedAccessMode : kIoOpenRequired;
  if (!u->direct) return kIoMixedAccessMode;
  assert(UnitIsSound(*u));
  if (record < 1) return kIoRecordOutsideRange;
  return kIoOk;
}

int WriteStandardOutput(std::string_view line) {
  if (!line.empty() && std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) {
    return kIoWriteError;
  }
  return std::fputc('\n', stdout) == EOF ? kIoWriteError : kIoOk;
}

int ReadStandardInput(std::string& line) {
  line.clear();
  std::array<char, 4096> chunk{};
  bool gotAny = false;
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), stdin) != nullptr) {
    gotAny = true;
    std::string_view piece(chunk.data());
    const bool ended = !piece.empty() && piece.back() == '\n';
    if (ended) piece.remove_suffix(1);
    line.append(piece);
    if (ended) break;
  }
  if (!gotAny) return std::ferror(stdin) ? kIoReadError : kIoEndOfFile;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return kIoOk;
}

std::string FileKey(const std::string& nativePath) {
  std::string key = platform::AbsoluteNormalPath(nativePath);
#ifdef _WIN32
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
#endif
  return key;
}

unsigned OpenFlags(UnitStatus status, bool readOnly) {
  using namespace platform;
  unsigned flags = readOnly ? kRawRead : (kRawRead | kRawWrite);
  switch (status) {
    case UnitStatus::Old: break;
    case UnitStatus::New: flags |= kRawCreate | kRawExclusive; break;
    case UnitStatus::Unknown:
      if (!readOnly) flags |= kRawCreate;
      break;
    case UnitStatus::Replace: flags |= kRawCreate | kRawTruncate; break;
    case UnitStatus::Scratch: break;
  }
  return flags;
}

}  // namespace

std::string NativePath(std::string_view path) {
  std::string out(path);
#ifdef _WIN32
  std::replace(out.begin(), out.end(), '/', '\\');
#else
  std::replace(out.begin(), out.end(), '\\', '/');
#endif
  return out;
}

bool FileExists(std::string_view path) {
  int err = 0;
  return platform::RawExists(NativePath(path), err);
}

int UnitOpen(std::int32_t unit, std::string_view path, const UnitOpenSpec& spec) {
  if (unit < 0) return kIoInvalidUnit;
  const bool direct = spec.access == UnitAccess::Direct;
  if (spec.recordLength < 0 || (direct && spec.recordLength == 0)) return kIoKeywordValueError;
  if (spec.recordLength > kMaxRecordBytes) return kIoKeywordValueError;
  const bool scratch = spec.status == UnitStatus::Scratch;
  const bool creates = scratch || spec.status == UnitStatus::New || spec.status == UnitStatus::Replace;
  if (spec.readOnly && creates) return kIoInconsistentOpenClose;
  if (!scratch && path.find_first_not_of(' ') == std::string_view::npos) return kIoFileNameError;

  UnitClose(unit);  // reconnecting a unit disconnects its previous file

  auto u = std::make_unique<Unit>();
  u->number = unit;
  u->form = spec.form;
  u->direct = direct;
  u->scratch = scratch;
  u->recordLength = spec.recordLength;
  int err = 0;
  if (scratch) {
    std::string scratchName;
    u->handle = platform::RawOpenScratch(scratchName, err);
    u->readable = u->writable = true;
  } else {
    u->name = NativePath(path);
    const unsigned flags = OpenFlags(spec.status, spec.readOnly);
    u->handle = platform::RawOpen(u->name, flags, err);
    u->readable = true;
    u->writable = !spec.readOnly;
    // As a Fortran run time does for an OPEN without ACTION: a file that may
    // not be written is still opened for reading.
    if (u->handle == platform::kInvalidRawHandle && !spec.readOnly && AccessRefused(err) &&
        (spec.status == UnitStatus::Old || spec.status == UnitStatus::Unknown)) {
      u->handle = platform::RawOpen(u->name, platform::kRawRead, err);
      u->writable = false;
    }
    u->key = FileKey(u->name);
  }
  if (u->handle == platform::kInvalidRawHandle) {
    State().lastOpenError = err;
    return OpenErrorStatus(err);
  }

  u->size = platform::RawSize(u->handle, err);
  if (u->size < 0) u->size = 0;
  u->pos = spec.access == UnitAccess::Append ? u->size : 0;
  ForgetFound();
  State().units[unit] = std::move(u);
  InstallExitHandler();
  return kIoOk;
}

int UnitClose(std::int32_t unit, bool deleteFile) {
  auto& units = State().units;
  const auto it = units.find(unit);
  if (it == units.end()) {
    if (unit == kStandardOutputUnit) std::fflush(stdout);
    return kIoOk;
  }
  ForgetFound();
  std::unique_ptr<Unit> u = std::move(it->second);
  units.erase(it);
  int err = 0;
  const bool closed = platform::RawClose(u->handle, err);
  if (deleteFile && !u->scratch) platform::RawRemove(u->name, err);
  return closed ? kIoOk : kIoCloseError;
}

bool UnitTryLock(std::int32_t unit) {
  const Unit* u = Find(unit);
  int err = 0;
  return u != nullptr && !u->scratch && platform::RawTryLock(u->handle, err);
}

bool UnitWriteFailed(std::int32_t unit) {
  const Unit* u = Find(unit);
  return u != nullptr && u->writeFailed;
}

void UnitCloseAll() {
  std::vector<std::int32_t> numbers;
  for (const auto& [number, unit] : State().units) numbers.push_back(number);
  for (const std::int32_t n : numbers) UnitClose(n);
}

int UnitWriteLine(std::int32_t unit, std::string_view line) {
  if (unit == kStandardOutputUnit && Find(unit) == nullptr) return WriteStandardOutput(line);
  if (unit == kStandardInputUnit && Find(unit) == nullptr) return kIoWriteToReadOnly;
  Unit* u = nullptr;
  if (int s = SequentialUnit(unit, UnitForm::Formatted, u); s != kIoOk) return s;
  if (!u->writable) return kIoWriteToReadOnly;
  if (u->recordLength > 0 && static_cast<std::int64_t>(line.size()) > u->recordLength) {
    return kIoOutputOverflowsRecord;
  }
  u->outgoing.assign(line.begin(), line.end());
  u->outgoing.push_back('\n');
  return WriteSequentialRecord(*u);
}

int UnitWriteLines(std::int32_t unit, std::span<const std::string> lines) {
  Unit* u = nullptr;
  const bool file = Find(unit) != nullptr && SequentialUnit(unit, UnitForm::Formatted, u) == kIoOk && u->writable;
  if (!file) {
    // The standard streams and every refusal: line by line, as ever.
    int first = kIoOk;
    for (const std::string& line : lines) {
      const int s = UnitWriteLine(unit, line);
      if (first == kIoOk) first = s;
    }
    return first;
  }
  // The lines that fit the record length go out together; a longer one is
  // refused as UnitWriteLine refuses it, and the lines after it go on.
  int first = kIoOk;
  u->outgoing.clear();
  for (const std::string& line : lines) {
    if (u->recordLength > 0 && static_cast<std::int64_t>(line.size()) > u->recordLength) {
      if (first == kIoOk) first = kIoOutputOverflowsRecord;
      continue;
    }
    u->outgoing.insert(u->outgoing.end(), line.begin(), line.end());
    u->outgoing.push_back('\n');
  }
  if (u->outgoing.empty()) return first;
  const int s = WriteSequentialRecord(*u);
  return first != kIoOk ? first : s;
}

int UnitReadLine(std::int32_t unit, std::string& line) {
  line.clear();
  if (unit == kStandardInputUnit && Find(unit) == nullptr) return ReadStandardInput(line);
  if (unit == kStandardOutputUnit && Find(unit) == nullptr) return kIoNotOpenForReading;
  Unit* u = nullptr;
  if (int s = SequentialUnit(unit, UnitForm::Formatted, u); s != kIoOk) return s;
  if (!u->readable) return kIoNotOpenForReading;
  bool gotAny = false;
  for (;;) {
    const bool inBuffer =
        u->pos >= u->bufferStart && u->pos < u->bufferStart + static_cast<std::int64_t>(u->bufferLength);
    if (!inBuffer) {
      if (u->buffer.empty()) u->buffer.resize(kReadBufferBytes);
      int err = 0;
      const std::int64_t n = platform::RawReadAt(u->handle, u->buffer.data(), u->buffer.size(), u->pos, err);
      if (n < 0) return kIoReadError;
      u->bufferStart = u->pos;
      u->bufferLength = static_cast<std::size_t>(n);
      if (n == 0) break;
    }
    const auto offset = static_cast<std::size_t>(u->pos - u->bufferStart);
    const char* begin = u->buffer.data() + offset;
    const char* end = u->buffer.data() + u->bufferLength;
    const char* lf = std::find(begin, end, '\n');
    line.append(begin, lf);
    gotAny = true;
    u->pos += (lf - begin);
    if (lf != end) {
      u->pos += 1;
      break;
    }
  }
  if (!gotAny) return kIoEndOfFile;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return kIoOk;
}

int UnitWriteRecord(std::int32_t unit, std::span<const std::byte> data) {
  Unit* u = nullptr;
  if (int s = SequentialUnit(unit, UnitForm::Unformatted, u); s != kIoOk) return s;
  if (!u->writable || u->bigEndianFraming) return kIoWriteToReadOnly;
  if (static_cast<std::int64_t>(data.size()) > kMaxRecordBytes) return kIoInconsistentRecordLength;
  if (u->recordLength > 0 && static_cast<std::int64_t>(data.size()) > u->recordLength) {
    return kIoOutputOverflowsRecord;
  }
  const auto length = static_cast<std::uint32_t>(data.size());
  u->outgoing.resize(data.size() + 2 * kFrameBytes);
  WriteUint32LE(u->outgoing.data(), length);
  if (!data.empty()) std::memcpy(u->outgoing.data() + kFrameBytes, data.data(), data.size());
  WriteUint32LE(u->outgoing.data() + kFrameBytes + data.size(), length);
  return WriteSequentialRecord(*u);
}

int UnitReadRecord(std::int32_t unit, std::span<std::byte> buffer, std::size_t* length) {
  if (length != nullptr) *length = 0;
  Unit* u = nullptr;
  if (int s = SequentialUnit(unit, UnitForm::Unformatted, u); s != kIoOk) return s;
  if (!u->readable) return kIoNotOpenForReading;
  const std::int64_t start = u->pos;
  unsigned char frame[kFrameBytes];
  std::int64_t n = ReadSequential(*u, frame, kFrameBytes);
  if (n < 0) return kIoReadError;
  if (n == 0) return kIoEndOfFile;
  if (n < static_cast<std::int64_t>(kFrameBytes)) return kIoIllegalUnformattedStructure;
  const std::uint32_t leading = FrameLength(*u, frame);
  const auto recordBytes = static_cast<std::int64_t>(leading);
  // A length with the top bit set would be a continued record, which this
  // layer never writes; a length past the end of the file is damage.
  const std::int64_t recordEnd = start + recordBytes + 2 * static_cast<std::int64_t>(kFrameBytes);
  if (recordEnd > u->size) {  // another unit may have written the file since
    int err = 0;
    u->size = std::max(u->size, platform::RawSize(u->handle, err));
  }
  if (recordBytes > kMaxRecordBytes || recordEnd > u->size) {
    u->pos = start;
    return kIoIllegalUnformattedStructure;
  }
  const std::size_t copy = std::min(buffer.size(), static_cast<std::size_t>(recordBytes));
  const std::int64_t body = start + static_cast<std::int64_t>(kFrameBytes);
  if (body >= u->bufferStart && recordEnd <= u->bufferStart + static_cast<std::int64_t>(u->bufferLength)) {
    // The whole record is in the read buffer: its bytes and its closing
    // length are taken from there.
    const char* at = u->buffer.data() + (body - u->bufferStart);
    if (copy > 0) std::memcpy(buffer.data(), at, copy);
    std::memcpy(frame, at + recordBytes, kFrameBytes);
    u->pos = recordEnd;
    if (FrameLength(*u, frame) != leading) {
      u->pos = start;
      return kIoIllegalUnformattedStructure;
    }
    if (length != nullptr) *length = static_cast<std::size_t>(recordBytes);
    return kIoOk;
  }
  n = ReadSequential(*u, buffer.data(), copy);
  if (n < 0) return kIoReadError;
  u->pos = start + static_cast<std::int64_t>(kFrameBytes) + recordBytes;
  n = ReadSequential(*u, frame, kFrameBytes);
  if (n < 0) return kIoReadError;
  if (n < static_cast<std::int64_t>(kFrameBytes) || FrameLength(*u, frame) != leading) {
    u->pos = start;
    return kIoIllegalUnformattedStructure;
  }
  if (length != nullptr) *length = static_cast<std::size_t>(recordBytes);
  return kIoOk;
}

int UnitSetFraming(std::int32_t unit, UnitFraming framing) {
  Unit* u = nullptr;
  if (int s = SequentialUnit(unit, UnitForm::Unformatted, u); s != kIoOk) return s;
  u->bigEndianFraming = framing == UnitFraming::BigEndian;
  return kIoOk;
}

int UnitProbeFraming(std::int32_t unit, UnitFraming& framing) {
  Unit* u = nullptr;
  if (int s = SequentialUnit(unit, UnitForm::Unformatted, u); s != kIoOk) return s;
  int err = 0;
  const std::int64_t size = platform::RawSize(u->handle, err);
  if (size == 0) return kIoEndOfFile;
  unsigned char leading[kFrameBytes];
  if (size < 0 || platform::RawReadAt(u->handle, leading, kFrameBytes, 0, err) != 4) {
    return kIoIllegalUnformattedStructure;
  }
  // Little-endian first: the order this system writes.
  for (const UnitFraming order : {UnitFraming::LittleEndian, UnitFraming::BigEndian}) {
    const bool big = order == UnitFraming::BigEndian;
    const std::uint32_t length = big ? ReadUint32BE(leading) : ReadUint32LE(leading);
    const std::int64_t trailerAt = static_cast<std::int64_t>(kFrameBytes) + length;
    if (length > kMaxRecordBytes || trailerAt + static_cast<std::int64_t>(kFrameBytes) > size) continue;
    unsigned char trailing[kFrameBytes];
    if (platform::RawReadAt(u->handle, trailing, kFrameBytes, trailerAt, err) != 4) continue;
    if ((big ? ReadUint32BE(trailing) : ReadUint32LE(trailing)) != length) continue;
    framing = order;
    return kIoOk;
  }
  return kIoIllegalUnformattedStructure;
}

int UnitWriteDirect(std::int32_t unit, std::int64_t record, std::span<const std::byte> data) {
  Unit* u = nullptr;
  if (int s = DirectUnit(unit, record, u); s != kIoOk) return s;
  if (!u->writable) return kIoWriteToReadOnly;
  if (static_cast<std::int64_t>(data.size()) > u->recordLength) return kIoOutputOverflowsRecord;
  const std::int64_t offset = (record - 1) * u->recordLength;
  if (int s = WriteFileAt(*u, data.data(), data.size(), offset); s != kIoOk) return s;
  static constexpr std::array<unsigned char, 4096> kZeros{};
  std::int64_t filled = static_cast<std::int64_t>(data.size());
  while (filled < u->recordLength) {
    const auto chunk = static_cast<std::size_t>(
        std::min<std::int64_t>(u->recordLength - filled, static_cast<std::int64_t>(kZeros.size())));
    if (int s = WriteFileAt(*u, kZeros.data(), chunk, offset + filled); s != kIoOk) return s;
    filled += static_cast<std::int64_t>(chunk);
  }
  return kIoOk;
}

int UnitReadDirect(std::int32_t unit, std::int64_t record, std::span<std::byte> buffer) {
  Unit* u = nullptr;
  if (int s = DirectUnit(unit, record, u); s != kIoOk) return s;
  if (!u->readable) return kIoNotOpenForReading;
  if (static_cast<std::int64_t>(buffer.size()) > u->recordLength) return kIoInputNeedsTooMuchData;
  const std::int64_t offset = (record - 1) * u->recordLength;
  int err = 0;
  const std::int64_t n = platform::RawReadAt(u->handle, buffer.data(), buffer.size(), offset, err);
  if (n < 0) return kIoReadError;
  if (n < static_cast<std::int64_t>(buffer.size())) return kIoEndOfFile;
  return kIoOk;
}

int UnitRewind(std::int32_t unit) {
  if (unit < 0) return kIoInvalidUnit;
  Unit* u = Find(unit);
  if (u == nullptr) return IsStandardUnit(unit) ? kIoOk : kIoOpenRequired;
  if (u->direct) return kIoMixedAccessMode;
  u->pos = 0;
  return kIoOk;
}

namespace {

// Start of the formatted record that ends just before `end` (which is either
// just after its LF, or the end of a last line that has none).
int PreviousLineStart(Unit& u, std::int64_t end, std::int64_t& start) {
  int err = 0;
  char c = 0;
  if (end > 0 && platform::RawReadAt(u.handle, &c, 1, end - 1, err) == 1 && c == '\n') --end;
  std::array<char, 4096> chunk{};
  std::int64_t scan = end;
  while (scan > 0) {
    const std::int64_t from = std::max<std::int64_t>(0, scan - static_cast<std::int64_t>(chunk.size()));
    const auto count = static_cast<std::size_t>(scan - from);
    if (platform::RawReadAt(u.handle, chunk.data(), count, from, err) != static_cast<std::int64_t>(count)) {
      return kIoBackspaceError;
    }
    for (std::size_t i = count; i > 0; --i) {
      if (chunk[i - 1] == '\n') {
        start = from + static_cast<std::int64_t>(i);
        return kIoOk;
      }
    }
    scan = from;
  }
  start = 0;
  return kIoOk;
}

}  // namespace

int UnitBackspace(std::int32_t unit) {
  if (unit < 0) return kIoInvalidUnit;
  Unit* u = Find(unit);
  if (u == nullptr) return IsStandardUnit(unit) ? kIoBackspaceError : kIoOpenRequired;
  if (u->direct) return kIoMixedAccessMode;
  if (u->pos == 0) return kIoOk;
  if (u->form == UnitForm::Formatted) {
    std::int64_t start = 0;
    if (int s = PreviousLineStart(*u, u->pos, start); s != kIoOk) return s;
    u->pos = start;
    return kIoOk;
  }
  unsigned char frame[kFrameBytes];
  int err = 0;
  const std::int64_t at = u->pos - static_cast<std::int64_t>(kFrameBytes);
  if (at < 0 || platform::RawReadAt(u->handle, frame, kFrameBytes, at, err) != 4) return kIoBackspaceError;
  const std::int64_t start =
      at - static_cast<std::int64_t>(FrameLength(*u, frame)) - static_cast<std::int64_t>(kFrameBytes);
  if (start < 0) return kIoBackspaceError;
  u->pos = start;
  return kIoOk;
}

int UnitFlush(std::int32_t unit) {
  if (unit < 0) return kIoInvalidUnit;
  Unit* u = Find(unit);
  if (u == nullptr) {
    if (unit == kStandardOutputUnit) return std::fflush(stdout) == 0 ? kIoOk : kIoWriteError;
    return IsStandardUnit(unit) ? kIoOk : kIoOpenRequired;
  }
  int err = 0;
  if (platform::RawSync(u->handle, err)) return kIoOk;
  LastWriteError() = err;
  return kIoWriteError;
}

int UnitLastWriteError() { return LastWriteError(); }

bool UnitIsOpen(std::int32_t unit) { return Find(unit) != nullptr || IsStandardUnit(unit); }

std::string UnitName(std::int32_t unit) {
  const Unit* u = Find(unit);
  return u == nullptr ? std::string() : u->name;
}

std::int32_t UnitFindFree(std::int32_t lo, std::int32_t hi) {
  for (std::int32_t unit = hi; unit >= lo; --unit) {
    if (unit != 5 && unit != 6 && !UnitIsOpen(unit)) return unit;
  }
  return -1;
}

std::int32_t UnitOfFile(std::string_view path) {
  if (path.find_first_not_of(' ') == std::string_view::npos) return -1;
  const std::string key = FileKey(NativePath(path));
  for (const auto& [number, unit] : State().units) {
    if (!unit->scratch && unit->key == key) return number;
  }
  return -1;
}

std::int64_t UnitRecordLength(std::int32_t unit) {
  const Unit* u = Find(unit);
  return u == nullptr ? 0 : u->recordLength;
}

std::int64_t UnitRecordCount(std::int32_t unit) {
  Unit* u = Find(unit);
  if (u == nullptr || !u->direct) return -1;
  int err = 0;
  const std::int64_t size = platform::RawSize(u->handle, err);
  if (size >= 0) u->size = size;
  return u->size / u->recordLength;
}

std::int64_t UnitFileSize(std::int32_t unit) {
  Unit* u = Find(unit);
  if (u == nullptr || u->handle == platform::kInvalidRawHandle) return -1;
  // A results file is read record by record, each length checked against
  // the file's size, while FILE OPEN writes the converted records to another
  // file: ask the system only when this file has been written since the last
  // answer (any file, where the system did not say which file this is).
  long long writes = platform::RawFileWriteCount(u->handle);
  if (writes < 0) writes = platform::RawWriteCount();
  if (u->sizeAtWrites == writes) return u->size;
  int err = 0;
  const std::int64_t size = platform::RawSize(u->handle, err);
  if (size >= 0) {
    u->size = std::max(u->size, size);
    u->sizeAtWrites = writes;
  }
  return u->size;
}

void UnitsFailNthWrite(int n) { platform::RawFailNthWrite(n, ENOSPC); }

void ResetUnitsState() {
  UnitCloseAll();
  State().lastWriteError = 0;
  platform::RawFaultsReset();
}

}  // namespace korvel
