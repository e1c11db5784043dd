/*
 * Tests the file writing helpers inside a `TempDataRoot`, which each `FileHelpers` test holds as
 * the data root for its lifetime. Game paths use backslashes and match names on disk whatever
 * their case, so "custom\\TEST.MAP" reads "CUSTOM/test.map". `WriteWholeFile` and `WriteBuffers`
 * write a list of (pointer, size) pieces in order, and a null piece adds nothing. `ReplacingFile`
 * keeps the old file until Close or destruction and drops its text on Discard. Failures leave no
 * folder or stray file behind.
 */
#include "app/file_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "app/data_root_test_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Names in one folder, used to show that no temporary file is left beside the written one.
std::vector<std::string> Entries(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  return names;
}

class FileHelpers : public ::testing::Test {
 protected:
  TempDataRoot dir;
};

TEST_F(FileHelpers, WriteWholeFileRoundTripsBinaryPiecesInOrder) {
  std::vector<uint8_t> first(1000), second(77);
  uint32_t x = 12345;
  // A fixed-seed linear congruential sequence gives the same varied bytes each run by taking the
  // top 8 bits of each state; `second` continues the sequence where `first` stopped.
  for (auto& b : first) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  for (auto& b : second) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  fs::create_directories(dir.path() + "/CUSTOM");
  // The 50-byte null piece contributes no bytes, so the file is exactly `first` followed by
  // `second`.
  ASSERT_EQ(WriteWholeFile("CUSTOM\\test.map", {{first.data(), first.size()}, {nullptr, 50}, {second.data(), second.size()}}),
            plat::kOk);
  std::vector<uint8_t> expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(plat::ReadFileBytes("custom\\TEST.MAP"), expected);
  // Nothing but the file is left in the folder.
  EXPECT_EQ(Entries(dir.path() + "/CUSTOM"), std::vector<std::string>{"test.map"});
}

TEST_F(FileHelpers, WriteWholeFileReplacesAndFailsCleanly) {
  const std::string path = dir.Write("MAPS/x.gam", "old content");
  ASSERT_EQ(WriteWholeFile("MAPS\\x.gam", {{"new", 3}}), plat::kOk);
  EXPECT_EQ(FileText(path), "new");
  // A missing folder fails rather than being created.
  EXPECT_EQ(WriteWholeFile("NOFOLDER\\x.gam", {{"new", 3}}), plat::kFail);
  EXPECT_FALSE(fs::exists(dir.path() + "/NOFOLDER"));
}

TEST_F(FileHelpers, WriteBuffersWritesPiecesToAnOpenFile) {
  // A null file fails before any piece is looked at.
  EXPECT_EQ(WriteBuffers(nullptr, {{"a", 1}}), plat::kFail);
  std::FILE* file = OpenFileForWrite("pieces.bin", false);
  ASSERT_NE(file, nullptr);
  // The second call appends after the first, giving "ab" + "cde" + "f".
  EXPECT_EQ(WriteBuffers(file, {{"ab", 2}, {nullptr, 9}, {"cde", 3}}), plat::kOk);
  EXPECT_EQ(WriteBuffers(file, {{"f", 1}}), plat::kOk);
  std::fclose(file);
  EXPECT_EQ(FileText(dir.path() + "/pieces.bin"), "abcdef");
}

TEST_F(FileHelpers, OpenFileForWriteReplacesOrAppends) {
  const std::string path = dir.Write("log.txt", "one\n");
  std::FILE* file = OpenFileForWrite("LOG.TXT", true);
  ASSERT_NE(file, nullptr);
  std::fputs("two\n", file);
  std::fclose(file);
  EXPECT_EQ(FileText(path), "one\ntwo\n");
  file = OpenFileForWrite("log.txt", false);
  ASSERT_NE(file, nullptr);
  std::fputs("three\n", file);
  std::fclose(file);
  EXPECT_EQ(FileText(path), "three\n");
  // Even in append mode a path into a missing folder yields no file.
  EXPECT_EQ(OpenFileForWrite("missing\\log.txt", true), nullptr);
}

// Three scopes: Close keeps the new text, Discard keeps the old, and the destructor alone keeps
// the new; the folder ends with just the one file.
TEST_F(FileHelpers, ReplacingFileKeepsTheOldFileUntilClosed) {
  const std::string path = dir.Write("INI/opts.ini", "old");
  {
    ReplacingFile file;
    ASSERT_EQ(file.Open("INI\\opts.ini"), plat::kOk);
    std::fputs("new text", file.get());
    EXPECT_EQ(FileText(path), "old");
    EXPECT_EQ(file.Close(), plat::kOk);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.Close(), plat::kFail);  // nothing open any more
  }
  EXPECT_EQ(FileText(path), "new text");
  {
    ReplacingFile file;
    ASSERT_EQ(file.Open("INI\\opts.ini"), plat::kOk);
    std::fputs("dropped", file.get());
    file.Discard();
  }
  EXPECT_EQ(FileText(path), "new text");
  {
    ReplacingFile file;
    ASSERT_EQ(file.Open("INI\\opts.ini"), plat::kOk);
    std::fputs("kept by the destructor", file.get());
  }
  EXPECT_EQ(FileText(path), "kept by the destructor");
  EXPECT_EQ(Entries(dir.path() + "/INI"), std::vector<std::string>{"opts.ini"});
}

// Refused are a missing folder, a name that is a directory, and a path starting with a backslash;
// after the three failures `get` is still null.
TEST_F(FileHelpers, ReplacingFileRefusesWhatCannotBeCreated) {
  fs::create_directories(dir.path() + "/INI/sub");
  ReplacingFile file;
  EXPECT_EQ(file.Open("NOFOLDER\\opts.ini"), plat::kFail);
  EXPECT_EQ(file.Open("INI\\sub"), plat::kFail);
  EXPECT_EQ(file.Open("\\abs.ini"), plat::kFail);
  EXPECT_EQ(file.get(), nullptr);
}

}  // namespace
