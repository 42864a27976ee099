// The low-level direct-access calls, the byte-order modes and the raw file
// layer's fault seam under them.
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "resfile/storage/cio.h"
#include "tests/resfile/storage/storage_fixture.h"

namespace korvel::storagetest {
namespace {

using CioTest = StorageTest;

std::int64_t Open(std::int64_t mode, const std::string& name, std::int64_t* words = nullptr,
                  std::int64_t* err = nullptr) {
  std::int64_t ierr = -99, fd = -99, n = -99;
  CIOOPN(mode, ierr, fd, n, name);
  if (words != nullptr) *words = n;
  if (err != nullptr) *err = ierr;
  return fd;
}

void Close(std::int64_t fd) {
  std::int64_t err = 0, res = 0;
  CIOCLS(fd, err, res);
  EXPECT_EQ(res, 0);
}

TEST_F(CioTest, OpenModesAndLengths) {
  WriteBytes(Path("odd.bin"), std::vector<unsigned char>(8 * 5 + 3, 7));
  std::int64_t words = 0, err = 0;
  // A name with trailing blanks opens the file without them; 8k + 3 bytes are k words.
  const std::int64_t fd = Open(kCioOld, Path("odd.bin") + "    ", &words, &err);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(words, 5);
  Close(fd);

  for (const std::int64_t mode : {kCioCreate, kCioScratch}) {
    EXPECT_EQ(Open(mode, Path("odd.bin"), &words, &err), -1) << mode;
    EXPECT_EQ(err, EEXIST) << mode;
  }
  EXPECT_EQ(Open(kCioOld, Path("missing.bin"), &words, &err), -1);
  EXPECT_EQ(err, ENOENT);
  EXPECT_EQ(Open(4, Path("odd.bin"), &words, &err), -1);  // no such mode
  EXPECT_EQ(err, EINVAL);

  // A scratch file goes when it is closed; an UNKNOWN one is created.
  const std::int64_t scratch = Open(kCioScratch, Path("scratch.bin"));
  ASSERT_GE(scratch, 0);
  Close(scratch);
  EXPECT_FALSE(fs::exists(Path("scratch.bin")));
  const std::int64_t created = Open(kCioUnknown, Path("made.bin"), &words);
  ASSERT_GE(created, 0);
  EXPECT_EQ(words, 0);
  Close(created);
  EXPECT_TRUE(fs::exists(Path("made.bin")));
}

// Opening another model closes every descriptor the calls left open: a
// scratch file goes with its descriptor, and neither descriptor answers any
// more.
TEST_F(CioTest, AModelResetClosesTheOpenDescriptors) {
  const std::int64_t kept = Open(kCioCreate, Path("kept.bin"));
  const std::int64_t scratch = Open(kCioScratch, Path("scratch.bin"));
  ASSERT_GE(kept, 0);
  ASSERT_GE(scratch, 0);
  ResetModelState();
  EXPECT_TRUE(fs::exists(Path("kept.bin")));
  EXPECT_FALSE(fs::exists(Path("scratch.bin")));
  for (const std::int64_t fd : {kept, scratch}) {
    int err = 0;
    EXPECT_LT(platform::RawSize(static_cast<int>(fd), err), 0) << fd;
    EXPECT_NE(err, 0) << fd;
  }
}

TEST_F(CioTest, NameLengthLimit) {
#ifndef _WIN32
  // A path of exactly 512 characters after trimming: a folder of 250, then a
  // name making up the rest.
  const std::string folder = Path(std::string(250, 'd'));
  fs::create_directories(folder);
  const std::string name = folder + "/" + std::string(512 - folder.size() - 1, 'f');
  ASSERT_EQ(name.size(), 512u);
  std::int64_t err = -1;
  const std::int64_t fd = Open(kCioUnknown, name + "   ", nullptr, &err);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(err, 0);
  Close(fd);
#else
  // Windows paths are shorter than 512 characters; only the refusal is shared.
  const std::string name = Path(std::string(512, 'f')).substr(0, 512);
  std::int64_t err = -1;
#endif
  EXPECT_EQ(Open(kCioUnknown, name + "x", nullptr, &err), -1);
  EXPECT_EQ(err, 0);
}

TEST_F(CioTest, TransfersAtWordAddresses) {
  const std::int64_t fd = Open(kCioCreate, Path("words.bin"));
  ASSERT_GE(fd, 0);
  std::vector<std::int64_t> out{11, -22, 33};
  std::int64_t err = -1, done = -1;
  CIOTRF(fd, 1, 4, 3, out, err, done);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(err, 0);
  std::vector<std::int64_t> in(10, 5);
  CIOTRF(fd, 2, 4, 3, in, err, done);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(std::vector<std::int64_t>(in.begin(), in.begin() + 3), out);
  // Across the end: the whole words that exist; beyond it: nothing, no error.
  CIOTRF(fd, 2, 5, 10, in, err, done);
  EXPECT_EQ(done, 2);
  CIOTRF(fd, 2, 100, 10, in, err, done);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(err, 0);
  std::int64_t res = -1;
  CIOCMT(fd, err, res);
  EXPECT_EQ(res, 0);
  // A count beyond the caller's buffer is refused, not read past it.
  CIOTRF(fd, 2, 0, 11, in, err, done);
  EXPECT_EQ(done, -1);
  EXPECT_EQ(err, EINVAL);
  Close(fd);
}

TEST_F(CioTest, SparseFileBeyondTwoToThe31Words) {
  const std::int64_t fd = Open(kCioCreate, Path("sparse.bin"));
  ASSERT_GE(fd, 0);
  const std::int64_t address = (std::int64_t{1} << 31) + 5;
  std::vector<std::int64_t> out{0x0102030405060708, -1};
  std::int64_t err = 0, done = 0;
  CIOTRF(fd, 1, address, 2, out, err, done);
  ASSERT_EQ(done, 2) << "errno " << err;
  Close(fd);
  std::int64_t words = 0;
  const std::int64_t again = Open(kCioRead, Path("sparse.bin"), &words);
  EXPECT_EQ(words, address + 2);
  std::vector<std::int64_t> in(2, 0);
  CIOTRF(again, 2, address, 2, in, err, done);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(in, out);
  CIOTRF(again, 2, 7, 2, in, err, done);  // the hole reads as zeros
  EXPECT_EQ(in, (std::vector<std::int64_t>{0, 0}));
  Close(again);
}

TEST_F(CioTest, SwapFlagReversesEachFourByteGroupOfWhatIsRead) {
  WriteBytes(Path("bytes.bin"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  const std::int64_t fd = Open(kCioRead, Path("bytes.bin"));
  ASSERT_GE(fd, 0);
  CIOSWP(fd, 1);
  std::vector<std::int64_t> word(1, 0);
  std::int64_t err = 0, done = 0;
  CIOTRF(fd, 2, 0, 1, word, err, done);
  ASSERT_EQ(done, 1);
  unsigned char bytes[8];
  std::memcpy(bytes, word.data(), 8);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 8), (std::vector<unsigned char>{4, 3, 2, 1, 8, 7, 6, 5}));
  Close(fd);
  // The descriptor number used again starts native.
  const std::int64_t reused = Open(kCioRead, Path("bytes.bin"));
  EXPECT_EQ(CioSwapFlag(reused), 0);
  CIOTRF(reused, 2, 0, 1, word, err, done);
  std::memcpy(bytes, word.data(), 8);
  EXPECT_EQ(bytes[0], 1);
  Close(reused);
}

TEST_F(CioTest, RenameReplacesAndReports) {
  WriteBytes(Path("a.dat"), {1});
  WriteBytes(Path("b.dat"), {2, 2});
  std::int64_t err = -1, res = -1;
  CIORNM(Path("a.dat") + "  ", Path("b.dat"), err, res);
  EXPECT_EQ(res, 0);
  EXPECT_EQ(err, 0);
  EXPECT_FALSE(fs::exists(Path("a.dat")));
  EXPECT_EQ(ReadBytes(Path("b.dat")), (std::vector<unsigned char>{1}));

  CIORNM(Path("a.dat"), Path("c.dat"), err, res);  // gone
  EXPECT_EQ(res, 1);
  EXPECT_EQ(err, 0);

  CIORNM(Path("b.dat"), std::string(513, 'n'), err, res);
  EXPECT_EQ(res, -17);

  // A name onto itself keeps the file.
  CIORNM(Path("b.dat"), Path("b.dat"), err, res);
  EXPECT_EQ(res, 0);
  EXPECT_TRUE(fs::exists(Path("b.dat")));
}

// The existence test failing for another reason than "not found" is an error,
// not a rename.
TEST_F(CioTest, RenameWhoseExistenceTestFailsIsAnError) {
  WriteBytes(Path("plain"), {1});
  std::int64_t err = 0, res = 0;
#ifndef _WIN32
  // A path through a plain file: "not a directory".
  CIORNM(Path("plain") + "/inner", Path("elsewhere"), err, res);
  EXPECT_EQ(res, -1);
  EXPECT_EQ(err, ENOTDIR);
#else
  // A name the system refuses to look at.
  CIORNM(Path("pl<ain"), Path("elsewhere"), err, res);
  EXPECT_EQ(res, -1);
  EXPECT_NE(err, 0);
#endif
}

TEST_F(CioTest, RenameAndWriteFaultsOfTheSeam) {
  WriteBytes(Path("a.dat"), {1});
  platform::RawFailRenames(EACCES);
  std::int64_t err = 0, res = 0;
  CIORNM(Path("a.dat"), Path("z.dat"), err, res);
  EXPECT_EQ(res, -1);
  EXPECT_EQ(err, EACCES);
  EXPECT_TRUE(fs::exists(Path("a.dat")));
  platform::RawFaultsReset();

  const std::int64_t fd = Open(kCioOld, Path("a.dat"));
  std::vector<std::int64_t> words{1, 2};
  platform::RawFailNthWrite(2, EIO);
  std::int64_t done = 0;
  CIOTRF(fd, 1, 0, 1, words, err, done);
  EXPECT_EQ(done, 1);
  CIOTRF(fd, 1, 1, 1, words, err, done);
  EXPECT_EQ(done, -1);
  EXPECT_EQ(err, EIO);
  platform::RawSetDiscFull(true);
  CIOTRF(fd, 1, 0, 2, words, err, done);
  EXPECT_EQ(err, ENOSPC);
  EXPECT_EQ(fs::file_size(Path("a.dat")), 8u);  // nothing of the failed writes arrived
  Close(fd);
}

TEST_F(CioTest, ByteOrderModes) {
  EXPECT_EQ(SWPM00(0, 7), -2);
  EXPECT_EQ(SWPM00(2, 7), 2);
  EXPECT_EQ(SWPM00(0, 7), 2);
  EXPECT_EQ(SWPM00(0, 100), -2);
  // Numbers outside the table are refused.
  EXPECT_EQ(SWPM00(2, 0), 0);
  EXPECT_EQ(SWPM00(2, 101), 0);
  EXPECT_EQ(SWPM00(0, 101), 0);
}

}  // namespace
}  // namespace korvel::storagetest
