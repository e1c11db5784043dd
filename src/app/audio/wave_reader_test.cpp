/*
 * Tests WaveOpen, WaveRead, WaveRewind and DecodeWaveFormat on RIFF WAVE files built in memory by
 * the test_wav helpers and written under a temporary data root by the fixture's Open. The checks
 * cover the format block the reader keeps (18 bytes for plain PCM, with a zero extra-size field
 * added), the data chunk's offset and size, reads in pieces and after a rewind, skipped chunks,
 * and refused files. Every refused file leaves the reader with no file and an empty format. A
 * seeded random test damages size fields and checks that any file still accepted lies wholly
 * inside its bytes.
 */
#include "app/audio/wave_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/audio/test_wav_files.h"
#include "platform/paths.h"
#include "app/data_root_test_support.h"

namespace {

using namespace test_wav;

class WaveReaderTest : public ::testing::Test {
 protected:
  // Writes the file and opens it.
  plat::Status Open(WaveReader& reader, const std::string& contents, const std::string& name = "t.wav") {
    dir_.Write(name, contents);
    return WaveOpen(reader, name);
  }

  TempDataRoot dir_;
};

TEST_F(WaveReaderTest, ReadsThePcmFormatAsEighteenBytesAndTheSamplesInPieces) {
  // 10 frames × 2 channels × 2 bytes = 40 bytes.
  const std::string samples = Samples16(10, 2, 1234, 4);  // 40 bytes
  WaveReader r;
  ASSERT_EQ(Open(r, Pcm16(2, 44100, samples)), plat::kOk);
  // The 16-byte PCM chunk is widened to 18 bytes, with a zero extra-size field at bytes 16 and 17.
  ASSERT_EQ(r.format.size(), 18u);
  EXPECT_EQ(r.format[16], 0);
  EXPECT_EQ(r.format[17], 0);
  const plat::WaveFormat f = DecodeWaveFormat(r.format);
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplesPerSec, 44100u);
  // 44100 frames per second × 4-byte frames = 176400.
  EXPECT_EQ(f.avgBytesPerSec, 176400u);
  EXPECT_EQ(f.blockAlign, 4);
  EXPECT_EQ(f.bitsPerSample, 16);
  EXPECT_EQ(r.data.size, 40u);
  // 12 bytes of RIFF header, 8 + 16 of fmt, 8 of data header.
  EXPECT_EQ(r.data.dataOffset, 44u);

  std::string got(64, '\0');
  // Reads consume the remaining count: 30 of 40, then only the 10 left, then 0.
  EXPECT_EQ(WaveRead(r, got.data(), 30), 30u);
  EXPECT_EQ(r.remaining, 10u);
  EXPECT_EQ(WaveRead(r, got.data() + 30, 30), 10u);  // cut to what is left
  EXPECT_EQ(WaveRead(r, got.data() + 40, 30), 0u);
  got.resize(40);
  EXPECT_EQ(got, samples);

  // Rewinding restores the full count and the start of the data, so the same 40 bytes come back.
  ASSERT_EQ(WaveRewind(r), plat::kOk);
  EXPECT_EQ(r.remaining, 40u);
  std::string again(40, '\0');
  EXPECT_EQ(WaveRead(r, again.data(), 40), 40u);
  EXPECT_EQ(again, samples);
}

TEST_F(WaveReaderTest, ANonPcmFormatWithTwoExtraBytesGivesATwentyByteFormat) {
  // Tag 2: 16 basic bytes, an extra-size field of 2, and 2 extra bytes make a 20-byte chunk that
  // is kept whole.
  const std::string fmt = FmtBasic(2, 1, 22050, 4) + Le16(2) + std::string("\x07\x00", 2);
  WaveReader r;
  ASSERT_EQ(Open(r, Riff(Chunk("fmt ", fmt) + Chunk("data", std::string(64, '\x11')))), plat::kOk);
  ASSERT_EQ(r.format.size(), 20u);
  EXPECT_EQ(r.format[16], 2);
  EXPECT_EQ(r.format[17], 0);
  EXPECT_EQ(r.format[18], 7);
  EXPECT_EQ(r.format[19], 0);
  EXPECT_EQ(DecodeWaveFormat(r.format).formatTag, 2);
}

TEST_F(WaveReaderTest, OtherChunksAndOddSizesAreSkipped) {
  // 8 mono 16-bit frames = 16 bytes, surrounded by chunks of odd length 3, 5 and 1 that the reader
  // must step over.
  const std::string samples = Samples16(8, 1, 500, 2);
  const std::string file = Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBasic(1, 1, 8000, 16)) +
                                Chunk("fact", "12345") + Chunk("data", samples) + Chunk("junk", "z"));
  WaveReader r;
  ASSERT_EQ(Open(r, file), plat::kOk);
  EXPECT_EQ(r.data.size, 16u);
  std::string got(16, '\0');
  EXPECT_EQ(WaveRead(r, got.data(), 16), 16u);
  EXPECT_EQ(got, samples);
}

TEST_F(WaveReaderTest, ARiffSizeBeyondTheFileIsHeldToTheFile) {
  std::string file = Pcm16(1, 22050, Samples16(50, 1, 100, 10));
  // The RIFF size at offset 4 is set to nearly 2^32; the file is still read, and its 100 data
  // bytes are found.
  file.replace(4, 4, Le32(0xFFFFFFF0u));
  WaveReader r;
  ASSERT_EQ(Open(r, file), plat::kOk);
  EXPECT_EQ(r.data.size, 100u);
}

TEST_F(WaveReaderTest, BogusFilesAreRefused) {
  const std::string good = Pcm16(1, 22050, Samples16(50, 1, 100, 10));
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string notWave = good;
  // Offset 8 holds the form type and offset 0 the RIFF tag.
  notWave.replace(8, 4, "AVI ");
  std::string notRiff = good;
  notRiff.replace(0, 4, "RIFX");
  const std::vector<Case> cases = {
      {"empty", ""},
      {"text", "this is not a sound at all, just some words"},
      {"not WAVE", notWave},
      {"not RIFF", notRiff},
      {"no data chunk", Riff(Chunk("fmt ", FmtBasic(1, 1, 22050, 16)))},
      {"no fmt chunk", Riff(Chunk("data", Samples16(50, 1, 100, 10)))},
      {"data claims too much", Riff(Chunk("fmt ", FmtBasic(1, 1, 22050, 16)) + "data" + Le32(0x7FFFFFFF) + "abcd")},
      {"chunk size runs past everything", Riff("LIST" + Le32(0xFFFFFFFFu) + Chunk("fmt ", FmtBasic(1, 1, 8000, 16)))},
      {"a format chunk of fourteen bytes",
       Riff(Chunk("fmt ", FmtBasic(1, 1, 22050, 16).substr(0, 14)) + Chunk("data", Samples16(100, 1, 1000, 10)))},
      // It announces 40 extra bytes but the chunk holds 18 + 2.
      {"extra format bytes past the format chunk",
       Riff(Chunk("fmt ", FmtBasic(2, 1, 22050, 4) + Le16(40) + std::string("\x07\x00", 2)) +
            Chunk("data", std::string(64, '\x11')))},
      {"a non-PCM format chunk of exactly 16 bytes has no room for the extra size",
       Riff(Chunk("fmt ", FmtBasic(3, 1, 22050, 32)) + Chunk("data", std::string(64, '\0')))},
  };
  // Each refusal must also leave the reader with no file and no format.
  for (const Case& c : cases) {
    WaveReader r;
    EXPECT_EQ(Open(r, c.bytes), plat::kFail) << c.what;
    EXPECT_EQ(r.file, nullptr) << c.what;
    EXPECT_TRUE(r.format.empty()) << c.what;
  }
  WaveReader missing;
  EXPECT_EQ(WaveOpen(missing, "no such file.wav"), plat::kFail);
}

TEST_F(WaveReaderTest, EveryTruncationOfAValidFileIsRefused) {
  const std::string good = Riff(Chunk("LIST", "info") + Chunk("fmt ", FmtBasic(1, 2, 11025, 16)) +
                                Chunk("data", Samples16(20, 2, 3000, 6)));
  // Every prefix, including those cut inside the data, is refused, so the data chunk's size must
  // fit in the file.
  for (size_t length = 0; length < good.size(); ++length) {
    WaveReader r;
    EXPECT_EQ(Open(r, good.substr(0, length)), plat::kFail) << "length " << length;
  }
  WaveReader whole;
  EXPECT_EQ(Open(whole, good), plat::kOk);
}

TEST_F(WaveReaderTest, RandomChunkSizesNeverReadOutsideTheFile) {
  const std::string good = Riff(Chunk("fmt ", FmtBasic(1, 1, 22050, 16)) + Chunk("LIST", "abcdef") +
                                Chunk("data", Samples16(40, 1, 2000, 8)));
  // The offsets of the RIFF, fmt, LIST and data size fields.
  const size_t sizeFields[] = {4, 16, 40, 54};
  // A fixed seed makes every round repeatable, so a failing round number can be rerun.
  std::mt19937 random(20240611u);
  int accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = good;
    // One to three size fields are overwritten per round, half of them with values below 128.
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i) {
      const size_t at = sizeFields[random() % 4];
      uint32_t value = static_cast<uint32_t>(random());
      if (random() % 2) value %= 128;  // small sizes find the near misses
      bytes.replace(at, 4, Le32(value));
    }
    // A quarter of the rounds are also cut to a random length from 0 to the whole file.
    if (random() % 4 == 0) bytes.resize(random() % (bytes.size() + 1));
    WaveReader r;
    // Refusals compare below zero and are simply skipped; only accepted files are checked.
    if (Open(r, bytes) < 0) continue;
    ++accepted;
    // An accepted data chunk must end inside the file, and the whole of it must be readable.
    ASSERT_LE(r.data.dataOffset + r.data.size, r.fileBytes) << "round " << round;
    ASSERT_GE(r.format.size(), 18u);
    std::vector<uint8_t> all(r.data.size);
    EXPECT_EQ(WaveRead(r, all.data(), r.data.size), r.data.size) << "round " << round;
  }
  // Changes that leave a readable file exist (a larger RIFF size, a
  // smaller data size): some rounds must have been accepted.
  EXPECT_GT(accepted, 0);
}

}  // namespace
