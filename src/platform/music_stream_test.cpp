/*
 * Exercises the music stream: only one may exist at a time, a load swaps tracks and frees the old
 * one, and Run, Stop and Rewind drive playback until a track ends. Volume is range-checked and
 * kept across loads, and music keeps playing beside the sound-effect device. Each test gets a
 * fresh stream from SetUp and writes WAV tracks, built in memory, into its own temporary folder.
 */
#include "platform/music_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio_device.h"
#include "platform/eventually_test_support.h"
#include "support/temp_dir.h"

namespace plat {
namespace music_stream_test {
namespace {

// Little-endian, low byte first, so 0x1234 becomes the bytes 0x34, 0x12.
std::string Le16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// The low 16 bits go first, giving the four bytes of a little-endian 32-bit field.
std::string Le32(uint32_t v) { return Le16(static_cast<uint16_t>(v & 0xFFFF)) + Le16(static_cast<uint16_t>(v >> 16)); }

// A mono 16-bit WAV of `ms` milliseconds at 22,050 Hz; the mixer plays WAV
// as music as well as MP3.
std::string WavTrack(uint32_t ms) {
  std::string samples;
  // 22050 * ms is formed in 32 bits, so ms must stay small; 200 ms gives 4410 samples (8820
  // bytes). The level flips every 40 samples, a square wave with an 80-sample period.
  for (uint32_t i = 0; i < 22050 * ms / 1000; ++i) samples += Le16((i / 40) % 2 ? 5000 : static_cast<uint16_t>(-5000));
  // PCM format 1, one channel, 22050 Hz, 44100 bytes per second (22050 × 2 bytes), 2-byte frames,
  // 16 bits per sample.
  const std::string fmt = Le16(1) + Le16(1) + Le32(22050) + Le32(44100) + Le16(2) + Le16(16);
  const std::string chunks = "fmt " + Le32(16) + fmt + "data" + Le32(static_cast<uint32_t>(samples.size())) + samples;
  // The RIFF size counts the four bytes of "WAVE" plus every chunk after it.
  return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

class MusicStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps any driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless told otherwise
    stream_ = MusicStream::Create();
    // Every test needs a stream, so a failed Create stops the test here.
    ASSERT_NE(stream_, nullptr) << "no audio output (SDL_AUDIODRIVER=dummy?)";
  }
  TempDir dir_;
  std::unique_ptr<MusicStream> stream_;
};

TEST_F(MusicStreamTest, OneStreamAtATime) {
  // SetUp already holds a stream, so a second Create must fail until that one is released.
  EXPECT_EQ(MusicStream::Create(), nullptr);
  stream_.reset();
  stream_ = MusicStream::Create();
  EXPECT_NE(stream_, nullptr);
}

TEST_F(MusicStreamTest, ALoadReplacesTheTrackAndFreesTheOldOne) {
  const int before = LiveMusicTracks();
  const std::string a = dir_.Write("a.wav", WavTrack(200));
  const std::string b = dir_.Write("b.wav", WavTrack(300));
  EXPECT_FALSE(stream_->HasTrack());
  ASSERT_EQ(stream_->Load(a), kOk);
  EXPECT_EQ(LiveMusicTracks(), before + 1);
  ASSERT_EQ(stream_->Load(b), kOk);
  // Loading b leaves the count where a put it, so a's track was freed.
  EXPECT_EQ(LiveMusicTracks(), before + 1);
  // A failed load, of a missing file or of bytes that do not decode, keeps the current track.
  EXPECT_EQ(stream_->Load(dir_.path() + "/missing.mp3"), kFail);
  EXPECT_EQ(stream_->Load(dir_.Write("junk.mp3", std::string(1000, '\0'))), kFail);
  EXPECT_TRUE(stream_->HasTrack());
  EXPECT_EQ(LiveMusicTracks(), before + 1);
  stream_.reset();
  EXPECT_EQ(LiveMusicTracks(), before);
}

TEST_F(MusicStreamTest, RunStopAndTheEndOfATrack) {
  EXPECT_EQ(stream_->Run(), kOk);  // no track: nothing plays
  EXPECT_FALSE(stream_->Running());
  ASSERT_EQ(stream_->Load(dir_.Write("t.wav", WavTrack(600))), kOk);
  // Loading does not start playback.
  EXPECT_FALSE(stream_->Running());
  ASSERT_EQ(stream_->Run(), kOk);
  EXPECT_TRUE(stream_->Running());
  ASSERT_EQ(stream_->Stop(), kOk);
  EXPECT_FALSE(stream_->Running());
  ASSERT_EQ(stream_->Run(), kOk);
  EXPECT_TRUE(stream_->Running());
  EXPECT_TRUE(testing::Eventually([&] { return !stream_->Running(); })) << "a 600 ms track should end";
  // Run after the end plays it again from its start.
  ASSERT_EQ(stream_->Run(), kOk);
  EXPECT_TRUE(stream_->Running());
  ASSERT_EQ(stream_->Rewind(), kOk);
  // Rewind leaves the stream stopped.
  EXPECT_FALSE(stream_->Running());
}

TEST_F(MusicStreamTest, VolumeIsCheckedAndSurvivesATrackChange) {
  EXPECT_EQ(stream_->SetVolume(-500), kOk);
  // The accepted range is -10000 to 0: 1 and -10001 are refused and leave -500 in place.
  EXPECT_EQ(stream_->SetVolume(1), kInvalidArg);
  EXPECT_EQ(stream_->SetVolume(-10001), kInvalidArg);
  EXPECT_EQ(stream_->Volume(), -500);
  ASSERT_EQ(stream_->Load(dir_.Write("t.wav", WavTrack(100))), kOk);
  EXPECT_EQ(stream_->Volume(), -500);
}

TEST_F(MusicStreamTest, MusicAndSoundEffectsShareTheOutput) {
  auto device = AudioDevice::Open();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(stream_->Load(dir_.Write("t.wav", WavTrack(5000))), kOk);
  ASSERT_EQ(stream_->Run(), kOk);
  device.reset();  // closing the effects leaves the music playing
  EXPECT_TRUE(stream_->Running());
}

}  // namespace plat

}  // namespace
}  // namespace music_stream_test
