/*
 * Tests the music player's load, run, stop, release and fade against the platform audio layer on a
 * headless driver. Results are read from the audio events the hook records and from the stream's
 * state. Each test writes its sound files under a temporary data root, and Init must run first for
 * a player to exist. Without it, every call is expected to succeed and emit nothing. The fade
 * tests swap in a fake clock so that waits advance a counter instead of sleeping.
 */
#include "app/audio/music_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "app/audio/test_wav_files.h"
#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "app/data_root_test_support.h"

namespace {

using plat::AudioEvent;
using plat::AudioEventKind;

// Starting time of the fake clock; the fade ticks are checked as offsets from it.
constexpr uint64_t kStart = 500000;

class FakeClock : public plat::ClockSource {
 public:
  std::atomic<uint64_t> ms{kStart};
  uint64_t MonotonicMs() override { return ms.load(); }
  // Sleeping only advances the time, so a fade's 40 waits cost nothing in real time but still show
  // in ms.
  void SleepMs(uint32_t n) override { ms.fetch_add(n); }
  plat::LocalTime Now() override { return {}; }
};

class MusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless told otherwise
    // The hook and Of take the same mutex, so events are appended and read under one lock.
    plat::SetAudioHook([this](const AudioEvent& e) {
      std::lock_guard<std::mutex> guard(mutex_);
      events_.push_back(e);
    });
  }
  void TearDown() override {
    // Clears the clock source so that the fake clock, which this fixture owns, is not used once
    // the test ends.
    plat::SetClockSource(nullptr);
    MusicRelease(player_);
    plat::SetAudioHook(nullptr);
  }

  void Init() { ASSERT_EQ(MusicInit(player_), plat::kOk) << "no audio output (SDL_AUDIODRIVER=dummy?)"; }

  std::vector<AudioEvent> Of(AudioEventKind kind) {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_)
      if (e.kind == kind) out.push_back(e);
    return out;
  }

  TempDataRoot dir_;
  FakeClock clock_;
  std::mutex mutex_;
  std::vector<AudioEvent> events_;
  MusicPlayer player_;
};

TEST_F(MusicPlayerTest, TwoLoadsLeaveOneTrack) {
  Init();
  dir_.Write("SOUNDS/Intro.wav", test_wav::Tone(300));
  dir_.Write("SOUNDS/Battle.wav", test_wav::Tone(200, 3000));
  // The second load replaces the first, so the two loads together add just one live track.
  const int before = plat::LiveMusicTracks();
  EXPECT_EQ(LoadMusic(player_, "Intro.wav"), plat::kOk);
  EXPECT_EQ(LoadMusic(player_, "Battle.wav"), plat::kOk);
  EXPECT_EQ(plat::LiveMusicTracks(), before + 1);
  // The stored path joins the sounds folder with a backslash and the name as given.
  EXPECT_STREQ(player_.path, "SOUNDS\\Battle.wav");
  EXPECT_EQ(Of(AudioEventKind::kMusicLoad).size(), 2u);
  MusicRelease(player_);
  EXPECT_EQ(plat::LiveMusicTracks(), before);
}

TEST_F(MusicPlayerTest, AMissingFileFailsAndKeepsTheCurrentTrack) {
  Init();
  dir_.Write("SOUNDS/Intro.wav", test_wav::Tone(3000));
  ASSERT_EQ(LoadMusic(player_, "Intro.wav"), plat::kOk);
  // The failing load leaves the earlier track loaded and records no load event.
  EXPECT_EQ(LoadMusic(player_, "Gone.MP3"), plat::kFail);
  EXPECT_TRUE(player_.stream->HasTrack());
  EXPECT_EQ(Of(AudioEventKind::kMusicLoad).size(), 1u);
  // The kept track still runs.
  EXPECT_EQ(RunMusic(player_), plat::kOk);
  EXPECT_TRUE(player_.stream->Running());
}

TEST_F(MusicPlayerTest, WithNoMusicShippedNothingPlaysAndNothingFails) {
  Init();
  EXPECT_EQ(LoadMusic(player_, "Intro.MP3"), plat::kFail);
  EXPECT_FALSE(player_.stream->HasTrack());
  EXPECT_EQ(RunMusic(player_), plat::kOk);
  EXPECT_FALSE(player_.stream->Running());
  StopMusic(player_);
  EXPECT_TRUE(Of(AudioEventKind::kMusicRun).empty());
}

TEST_F(MusicPlayerTest, AFileTheDecoderRefusesIsNoErrorAndKeepsTheCurrentTrack) {
  Init();
  dir_.Write("SOUNDS/Intro.wav", test_wav::Tone(300));
  dir_.Write("SOUNDS/Broken.MP3", std::string(3000, '\x5A'));
  ASSERT_EQ(LoadMusic(player_, "Intro.wav"), plat::kOk);
  const int tracks = plat::LiveMusicTracks();
  // A file that exists but does not decode still reports success, yet the track count and load
  // events stay as before.
  EXPECT_EQ(LoadMusic(player_, "Broken.MP3"), plat::kOk);
  EXPECT_EQ(plat::LiveMusicTracks(), tracks);
  EXPECT_TRUE(player_.stream->HasTrack());
  EXPECT_EQ(Of(AudioEventKind::kMusicLoad).size(), 1u);
}

TEST_F(MusicPlayerTest, LoadStopsAndRewindsRunPlaysStopHolds) {
  Init();
  dir_.Write("SOUNDS/A.wav", test_wav::Tone(3000));
  dir_.Write("SOUNDS/B.wav", test_wav::Tone(3000, 2000));
  ASSERT_EQ(LoadMusic(player_, "a.WAV"), plat::kOk);  // names match ignoring case
  EXPECT_FALSE(player_.stream->Running());
  EXPECT_EQ(RunMusic(player_), plat::kOk);
  EXPECT_TRUE(player_.stream->Running());
  StopMusic(player_);
  EXPECT_FALSE(player_.stream->Running());
  EXPECT_EQ(RunMusic(player_), plat::kOk);
  EXPECT_TRUE(player_.stream->Running());
  ASSERT_EQ(LoadMusic(player_, "B.wav"), plat::kOk);
  // Loading a new track stops the one that was running.
  EXPECT_FALSE(player_.stream->Running());
}

TEST_F(MusicPlayerTest, WithoutAPlayerLoadAndRunDoNothing) {
  dir_.Write("SOUNDS/Intro.wav", test_wav::Tone(300));
  // With no Init, even a missing file reports success.
  EXPECT_EQ(LoadMusic(player_, "Intro.wav"), plat::kOk);
  EXPECT_EQ(LoadMusic(player_, "Gone.MP3"), plat::kOk);
  EXPECT_EQ(RunMusic(player_), plat::kOk);
  StopMusic(player_);
  EXPECT_TRUE(events_.empty());
}

TEST_F(MusicPlayerTest, FadeOutMakesFortyVolumeStepsThirtyMsApart) {
  Init();
  plat::SetClockSource(&clock_);
  FadeOutMusic(player_);
  const auto steps = Of(AudioEventKind::kMusicVolume);
  ASSERT_EQ(steps.size(), 40u);
  // Volumes fall by 25 a step from -25, and the last step lands on -999.
  EXPECT_EQ(steps.front().value, -25);
  EXPECT_EQ(steps[1].value, -50);
  EXPECT_EQ(steps.back().value, -999);
  for (size_t i = 0; i < steps.size(); ++i) {
    // Step i comes at least 30 × (i + 1) ms after the start, so 40 steps take at least 1200 ms.
    EXPECT_GE(steps[i].tick, kStart + 30 * (i + 1)) << i;
    if (i == 0) continue;
    // About 0.25 dB lower each step.
    EXPECT_LE(steps[i].value, steps[i - 1].value - 24) << i;
    EXPECT_GE(steps[i].value, steps[i - 1].value - 26) << i;
  }
  EXPECT_GE(clock_.ms.load(), kStart + 1200);
  EXPECT_EQ(player_.stream->Volume(), -999);
}

TEST_F(MusicPlayerTest, FadeOutWithoutAPlayerStillTakesItsTime) {
  plat::SetClockSource(&clock_);
  FadeOutMusic(player_);
  EXPECT_GE(clock_.ms.load(), kStart + 1200);
  // Without a player the 40 waits still run, and the total stays under 1300 ms.
  EXPECT_LT(clock_.ms.load(), kStart + 1300);
  EXPECT_TRUE(Of(AudioEventKind::kMusicVolume).empty());
}

}  // namespace
