/*
 * Tests the sound system against a fake clock and a hook that records audio events. Each test
 * writes WAV files built by the test_wav helpers under a temporary data root, initializes the
 * system on SDL's dummy driver, moves the fake tick with At, and checks the recorded play, rewind
 * and volume events along with the slot tables. SetUp saves and overrides the global overlap and
 * voice settings and installs the clock and the hook; TearDown releases the system and then undoes
 * these. Every test calls Init before playing sounds, except the one that checks what happens
 * without an audio output.
 */
#include "app/audio/sound_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app_object.h"
#include "app/audio/test_wav_files.h"
#include "platform/clock.h"
#include "platform/eventually_test_support.h"
#include "platform/paths.h"
#include "app/data_root_test_support.h"

namespace sound_system_test {
namespace {

using namespace test_wav;
using plat::AudioEvent;
using plat::AudioEventKind;

// Tests give times as offsets from this value, so a test's 0 ms reads 100000 on the clock and 1000
// ms reads 101000.
constexpr uint64_t kStart = 100000;  // "0 ms" of the tests

// A tick that moves only when the test says so (and by what is slept).
class FakeClock : public plat::ClockSource {
 public:
  // Atomic because the threading test advances the clock from a worker thread while the main
  // thread's sound calls read it.
  std::atomic<uint64_t> ms{kStart};
  uint64_t MonotonicMs() override { return ms.load(); }
  // Sleeping advances the tick by the requested amount instead of blocking, so code under test
  // that waits still sees time pass.
  void SleepMs(uint32_t n) override { ms.fetch_add(n); }
  plat::LocalTime Now() override { return {}; }
};

// Collects every event the platform reports. The mutex is needed because sounds are played from a
// worker thread in the threading test while the main thread reads events.
class Recorder {
 public:
  void Install() {
    // The hook captures this, so it must be cleared before the Recorder is destroyed; TearDown
    // does that.
    plat::SetAudioHook([this](const AudioEvent& e) {
      std::lock_guard<std::mutex> guard(mutex_);
      events_.push_back(e);
    });
  }
  // Returns a filtered copy in recorded order, so callers can index it without holding the lock.
  std::vector<AudioEvent> Of(AudioEventKind kind) {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    events_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<AudioEvent> events_;
};

// Null-safe: a missing slot or a slot whose file failed to load has no buffer and counts as not
// playing; otherwise only the playing bit of the status is checked.
bool Playing(const SoundEffect* s) { return s && s->buffer && (s->buffer->GetStatus() & plat::kStatusPlaying); }

class SoundSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Overwrite flag 0 keeps a driver already set in the environment, so a run can choose a real
    // device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless told otherwise
    oldOverlap_ = g_app.soundMinOverlap;
    oldSimDef_ = g_app.soundSimDef;
    // A 75 ms re-trigger guard and at most 4 voices per sound are the values the tests' timings
    // and voice counts are worked out from.
    g_app.soundMinOverlap = 75;
    g_app.soundSimDef = 4;
    plat::SetClockSource(&clock_);
    recorder_.Install();
  }

  void TearDown() override {
    // The system is released before the hook and clock are removed, so any events it reports
    // during release still reach the recorder.
    SoundRelease(sound_);
    plat::SetAudioHook(nullptr);
    plat::SetClockSource(nullptr);
    g_app.soundMinOverlap = oldOverlap_;
    g_app.soundSimDef = oldSimDef_;
  }

  void Init() { ASSERT_EQ(SoundInit(sound_, nullptr), plat::kOk) << "no audio output (SDL_AUDIODRIVER=dummy?)"; }

  void WriteUi(int n, const std::string& bytes) { WriteSound("UI", n, bytes); }
  void WriteMilitary(int n, const std::string& bytes) { WriteSound("Military", n, bytes); }
  void WriteSound(const char* folder, int n, const std::string& bytes) {
    char name[32];
    // The number is zero-padded to three digits: folder "UI" and 3 give SOUNDS/UI/003.WAV. The
    // system reports the same path with backslashes.
    std::snprintf(name, sizeof name, "SOUNDS/%s/%03d.WAV", folder, n);
    dir_.Write(name, bytes);
  }

  // Plays a military sound so many times, 100 ms apart from 1000 ms on.
  void PlayMilitaryEvery100Ms(int n, int times) {
    for (int i = 0; i < times; ++i) {
      // Requests land at 1000, 1100, 1200, and so on; each is 100 ms after the last, past the 75
      // ms guard, so none is refused.
      At(1000 + 100 * static_cast<uint64_t>(i));
      PlayMilitarySound(sound_, n);
    }
  }

  // Sets the clock absolutely, not relative to its current value.
  void At(uint64_t msFromStart) { clock_.ms.store(kStart + msFromStart); }

  TempDataRoot dir_;
  // The global settings as they were before SetUp, put back by TearDown.
  int32_t oldOverlap_ = 0, oldSimDef_ = 0;
  FakeClock clock_;
  Recorder recorder_;
  SoundSystem sound_;
};

TEST_F(SoundSystemTest, RequestsAtZeroFiftyAndOneTwentyMsPlayAtZeroAndOneTwentyOnly) {
  Init();
  WriteUi(3, Tone(40));
  At(0);
  // With the 75 ms guard: 0 plays, 50 is within 75 ms of 0 and is refused, and 120 is 120 ms after
  // the last accepted play and plays. A refused request does not move lastPlayTick; otherwise 120
  // would be only 70 ms after 50.
  PlayUiSound(sound_, 3);
  At(50);
  PlayUiSound(sound_, 3);
  At(120);
  PlayUiSound(sound_, 3);
  const auto plays = recorder_.Of(AudioEventKind::kSoundPlay);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].tick, kStart);
  EXPECT_EQ(plays[1].tick, kStart + 120);
  ASSERT_NE(sound_.uiSlots[3], nullptr);
  EXPECT_EQ(sound_.uiSlots[3]->lastPlayTick, kStart + 120);
  // Each play of an interface sound starts it over from the beginning.
  EXPECT_EQ(recorder_.Of(AudioEventKind::kSoundRewind).size(), 2u);
}

TEST_F(SoundSystemTest, TheReTriggerGuardFollowsTheSettingAndSurvivesTheTickWrapping) {
  Init();
  WriteUi(1, Tone(40));
  // Raising the guard to 200 ms: 199 is refused and 200 plays, so a gap equal to the setting is
  // enough.
  g_app.soundMinOverlap = 200;
  At(0);
  PlayUiSound(sound_, 1);
  At(199);
  PlayUiSound(sound_, 1);
  At(200);
  PlayUiSound(sound_, 1);
  EXPECT_EQ(recorder_.Of(AudioEventKind::kSoundPlay).size(), 2u);

  // A time stamp above the tick (the tick wrapped) counts as 0.
  SoundEffect& s = *sound_.uiSlots[1];
  // A stamp just below 2^32, larger than any 32-bit tick near the start of a wrap.
  s.lastPlayTick = 0xFFFFFF00u;
  clock_.ms.store(uint64_t{1} << 32 | 500);  // the 32-bit tick reads 500
  // Taking the stamp as 0 gives a gap of 500 ≥ 200, so the sound is ready and the stamp moves to
  // the current 500.
  EXPECT_TRUE(SoundReadyToPlay(sound_, s));
  EXPECT_EQ(s.lastPlayTick, 500u);
}

TEST_F(SoundSystemTest, Level5555GivesAnAttenuationOfMinus445) {
  Init();
  // Levels run 0 to 10000 and map to level / 10 − 1000: 5555 / 10 = 555, and 555 − 1000 = −445.
  // The field, the device and the last volume event all carry that value.
  EXPECT_EQ(SetSoundVolume(sound_, 0, 5555), plat::kOk);
  EXPECT_EQ(sound_.attenuation, -445);
  EXPECT_EQ(sound_.device->GetVolume(), -445);
  const auto volumes = recorder_.Of(AudioEventKind::kDeviceVolume);
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.back().value, -445);
  // 10^(-445/2000) = 0.59910 of full scale: 77 of the mixer's 128 steps.
  EXPECT_NEAR(plat::GainFromAttenuation(-445), 0.59910, 0.00001);
  EXPECT_EQ(plat::MixerVolumeFromAttenuation(-445), 77);
}

TEST_F(SoundSystemTest, LevelsMapToAttenuationsAndOutOfRangeLevelsKeepThePrevious) {
  Init();
  struct {
    int32_t level, attenuation;
  } const table[] = {{10000, 0}, {0, -1000}, {9, -1000}, {19, -999}, {5000, -500}, {9999, -1}};
  for (const auto& row : table) {
    SetSoundVolume(sound_, 0, row.level);
    EXPECT_EQ(sound_.attenuation, row.attenuation) << row.level;
    EXPECT_EQ(sound_.device->GetVolume(), row.attenuation) << row.level;
  }
  // 7000 gives −300 and becomes the value that the out-of-range levels below must leave untouched.
  SetSoundVolume(sound_, 0, 7000);
  for (int32_t level : {-1, 10001, 0x7FFFFFFF}) {
    SetSoundVolume(sound_, 0, level);
    EXPECT_EQ(sound_.attenuation, -300) << level;
    EXPECT_EQ(sound_.device->GetVolume(), -300) << level;
  }
}

TEST_F(SoundSystemTest, MuteThenUnmuteRestoresTheLevel) {
  Init();
  SetSoundVolume(sound_, 0, 5555);
  // Muting silences the device but keeps the stored attenuation; level −1 keeps the level, so
  // unmuting with −1 brings back −445.
  EXPECT_EQ(SetSoundVolume(sound_, 1, -1), plat::kOk);
  EXPECT_EQ(sound_.muted, 1u);
  EXPECT_EQ(sound_.device->GetVolume(), plat::kVolumeSilent);
  EXPECT_EQ(sound_.attenuation, -445);
  EXPECT_EQ(SetSoundVolume(sound_, 0, -1), plat::kOk);
  EXPECT_EQ(sound_.device->GetVolume(), -445);
}

TEST_F(SoundSystemTest, MutingStopsALoopingSoundAtOnceAndUnmutingDoesNotRestartIt) {
  Init();
  WriteUi(2, Tone(100));
  PlayUiSound(sound_, 2);  // loads it
  SoundEffect* s = sound_.uiSlots[2];
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->buffer, nullptr);
  // Far past the 75 ms guard of the loading play at 0, so the direct play below is not refused.
  At(1000);
  // The last argument 1 asks for a loop, which sets kSoundLastLooped and the looping status bit.
  ASSERT_EQ(PlaySoundEffect(sound_, *s, 1), plat::kOk);
  EXPECT_TRUE(s->flags & kSoundLastLooped);
  EXPECT_EQ(s->buffer->GetStatus(), plat::kStatusPlaying | plat::kStatusLooping);
  SetSoundVolume(sound_, 1, -1);
  EXPECT_EQ(s->buffer->GetStatus(), 0u);
  SetSoundVolume(sound_, 0, -1);
  // Real time for the audio side, so a restart caused by unmuting would show before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(s->buffer->GetStatus(), 0u);
}

TEST_F(SoundSystemTest, NothingLoadsOrPlaysWhileMuted) {
  Init();
  WriteUi(4, Tone(40));
  WriteMilitary(4, Tone(40));
  // Muting here also sets a full level, yet the slots below stay null: while muted, no sound file
  // is even loaded.
  SetSoundVolume(sound_, 1, 10000);
  PlayUiSound(sound_, 4);
  PlayMilitarySound(sound_, 4);
  EXPECT_EQ(sound_.uiSlots[4], nullptr);
  EXPECT_EQ(sound_.militarySlots[4], nullptr);
  EXPECT_TRUE(recorder_.Of(AudioEventKind::kSoundPlay).empty());
}

TEST_F(SoundSystemTest, NumbersOutsideTheTablesAreIgnored) {
  Init();
  // Numbers 0, negatives and those at or past each table's end (128 for military, 32 for
  // interface) create no slot.
  for (int n : {0, 128, -1, 1000}) PlayMilitarySound(sound_, n);
  for (int n : {0, 32, -5}) PlayUiSound(sound_, n);
  for (SoundEffect* s : sound_.militarySlots) EXPECT_EQ(s, nullptr);
  for (SoundEffect* s : sound_.uiSlots) EXPECT_EQ(s, nullptr);
  // The last numbers of each table are real sounds.
  WriteMilitary(127, Tone(30));
  WriteUi(31, Tone(30));
  PlayMilitarySound(sound_, 127);
  PlayUiSound(sound_, 31);
  ASSERT_NE(sound_.militarySlots[127], nullptr);
  ASSERT_NE(sound_.uiSlots[31], nullptr);
  EXPECT_EQ(sound_.militarySlots[127]->fileName, "SOUNDS\\Military\\127.WAV");
  EXPECT_EQ(sound_.uiSlots[31]->fileName, "SOUNDS\\UI\\031.WAV");
  EXPECT_EQ(recorder_.Of(AudioEventKind::kSoundPlay).size(), 2u);
}

// A slot exists even though its file did not load: it has a fileName but no buffer, and every play
// and stop call on it returns kFail. A non-null slot therefore is not proof of a playable sound.
TEST_F(SoundSystemTest, AFourteenByteFormatChunkLeavesTheSoundSilent) {
  Init();
  const std::string fmt14 = FmtBasic(1, 1, 22050, 16).substr(0, 14);
  WriteUi(5, Riff(Chunk("fmt ", fmt14) + Chunk("data", Samples16(2000, 1, 4000, 40))));
  PlayUiSound(sound_, 5);
  SoundEffect* s = sound_.uiSlots[5];
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->buffer, nullptr);
  EXPECT_EQ(s->fileName, "SOUNDS\\UI\\005.WAV");
  At(1000);
  EXPECT_EQ(PlaySoundEffect(sound_, *s, 0), plat::kFail);
  EXPECT_EQ(PlaySoundOverlapped(sound_, *s, 0), plat::kFail);
  EXPECT_EQ(StopSoundEffect(*s), plat::kFail);
  EXPECT_TRUE(recorder_.Of(AudioEventKind::kSoundPlay).empty());
}

TEST_F(SoundSystemTest, TruncatedBogusAndMissingFilesAreRefusedWithoutACrash) {
  Init();
  const std::string good = Tone(60);
  // One byte short, then only the first 30 bytes, then 5000 bytes with no RIFF header, then an
  // empty file.
  WriteMilitary(1, good.substr(0, good.size() - 1));
  WriteMilitary(2, good.substr(0, 30));
  WriteMilitary(3, std::string(5000, '\x7F'));
  WriteMilitary(4, "");
  // A format the output cannot play: 24-bit samples, and a non-PCM tag.
  WriteMilitary(5, Riff(Chunk("fmt ", FmtBasic(1, 1, 22050, 24)) + Chunk("data", std::string(300, '\1'))));
  WriteMilitary(6, Riff(Chunk("fmt ", FmtBasic(2, 1, 22050, 4) + Le16(2) + std::string(2, '\0')) + Chunk("data", std::string(64, '\1'))));
  // Fewer bytes than one sample frame, and a rate of 0.
  WriteMilitary(7, Riff(Chunk("fmt ", FmtBasic(1, 2, 22050, 16)) + Chunk("data", "ab")));
  std::string zeroRate = FmtBasic(1, 1, 0, 16);
  WriteMilitary(8, Riff(Chunk("fmt ", zeroRate) + Chunk("data", std::string(400, '\1'))));
  // Each refused file, and the missing number 9, still leaves a slot with no buffer.
  for (int n = 1; n <= 9; ++n) {  // 9 does not exist
    PlayMilitarySound(sound_, n);
    ASSERT_NE(sound_.militarySlots[n], nullptr) << n;
    EXPECT_EQ(sound_.militarySlots[n]->buffer, nullptr) << n;
  }
  EXPECT_TRUE(recorder_.Of(AudioEventKind::kSoundPlay).empty());
  // The same file whole plays.
  WriteMilitary(10, good);
  PlayMilitarySound(sound_, 10);
  EXPECT_NE(sound_.militarySlots[10]->buffer, nullptr);
  EXPECT_EQ(recorder_.Of(AudioEventKind::kSoundPlay).size(), 1u);
}

TEST_F(SoundSystemTest, FloatAndEightBitSoundsPlay) {
  Init();
  std::string floats;
  for (int i = 0; i < 400; ++i) {
    // A square wave at ±0.25 that switches every 10 samples; memcpy takes the float's bits so Le32
    // can write them little-endian.
    const float v = (i % 20) < 10 ? 0.25f : -0.25f;
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    floats += Le32(bits);
  }
  // Tag 3 is IEEE float. The zero extra-size field is appended because a non-PCM format chunk of
  // only 16 bytes is refused by the reader.
  WriteUi(6, Riff(Chunk("fmt ", FmtBasic(3, 1, 22050, 32) + Le16(0)) + Chunk("data", floats)));
  WriteUi(7, Riff(Chunk("fmt ", FmtBasic(1, 1, 11025, 8)) + Chunk("data", std::string(500, '\xC0'))));
  PlayUiSound(sound_, 6);
  PlayUiSound(sound_, 7);
  EXPECT_NE(sound_.uiSlots[6]->buffer, nullptr);
  EXPECT_NE(sound_.uiSlots[7]->buffer, nullptr);
  EXPECT_EQ(recorder_.Of(AudioEventKind::kSoundPlay).size(), 2u);
}

TEST_F(SoundSystemTest, OverlappingMilitarySoundsMakeUpToSoundSimDefVoicesThenRestartTheFirst) {
  Init();
  WriteMilitary(12, Tone(3000));  // long enough to be still playing throughout
  PlayMilitaryEvery100Ms(12, 6);
  SoundEffect* s = sound_.militarySlots[12];
  ASSERT_NE(s, nullptr);
  // Three extra voices plus the first make 4, the soundSimDef value. Plays at 1000–1300 take the
  // first voice and then three new ones; plays at 1400 and 1500 find all four busy and rewind the
  // first.
  EXPECT_EQ(s->voiceCount, 3);
  int ring = 1;
  // The voices form a circular list through next(); counting starts at 1 for s and stops when the
  // walk returns to it.
  for (ListNode* n = s->next(); n && n != s; n = n->next()) {
    ++ring;
    EXPECT_TRUE(Playing(static_cast<SoundEffect*>(n)));
  }
  EXPECT_EQ(ring, 4);
  EXPECT_TRUE(Playing(s));

  const auto plays = recorder_.Of(AudioEventKind::kSoundPlay);
  ASSERT_EQ(plays.size(), 6u);
  // A buffer's serial is the id recorded in its events, so it tells which voice played.
  const uint64_t first = s->buffer->Serial();
  EXPECT_EQ(plays[0].id, first);
  EXPECT_NE(plays[1].id, first);
  EXPECT_NE(plays[2].id, plays[1].id);
  EXPECT_NE(plays[3].id, plays[2].id);
  // The fifth and sixth find every voice busy: the first starts over.
  EXPECT_EQ(plays[4].id, first);
  EXPECT_EQ(plays[5].id, first);
  const auto rewinds = recorder_.Of(AudioEventKind::kSoundRewind);
  ASSERT_GE(rewinds.size(), 2u);
  EXPECT_EQ(rewinds.back().id, first);

  // Stopping the sound stops every voice.
  EXPECT_EQ(StopSoundEffect(*s), plat::kOk);
  EXPECT_FALSE(Playing(s));
  for (ListNode* n = s->next(); n && n != s; n = n->next()) EXPECT_FALSE(Playing(static_cast<SoundEffect*>(n)));

  // A stopped voice is used again before any new one is made.
  At(2000);
  PlayMilitarySound(sound_, 12);
  At(2100);
  PlayMilitarySound(sound_, 12);
  EXPECT_EQ(s->voiceCount, 3);
  // The 2000 request takes the stopped first voice. The 2100 request finds it busy and takes the
  // next stopped voice, s->next(), without making a new one, so the count stays 3.
  EXPECT_EQ(recorder_.Of(AudioEventKind::kSoundPlay).back().id, static_cast<SoundEffect*>(s->next())->buffer->Serial());
}

TEST_F(SoundSystemTest, WithSoundSimDefZeroASoundNeverDuplicates) {
  Init();
  // No extra voices: every overlapping request plays on the one buffer.
  g_app.soundSimDef = 0;
  WriteMilitary(20, Tone(3000));
  PlayMilitaryEvery100Ms(20, 3);
  SoundEffect* s = sound_.militarySlots[20];
  EXPECT_EQ(s->voiceCount, 0);
  EXPECT_FALSE(s->linked());
  for (const AudioEvent& e : recorder_.Of(AudioEventKind::kSoundPlay)) EXPECT_EQ(e.id, s->buffer->Serial());
}

TEST_F(SoundSystemTest, ANonLoopingSoundPlaysToItsEndAndCanPlayAgain) {
  Init();
  WriteUi(8, Tone(500));
  PlayUiSound(sound_, 8);
  SoundEffect* s = sound_.uiSlots[8];
  ASSERT_TRUE(s && s->buffer);
  // The dummy output consumes samples in real time, so this polls until the non-looping sound
  // ends.
  EXPECT_TRUE(plat::testing::Eventually([&] { return !Playing(s); })) << "the dummy output should consume the sound";
  At(5000);
  // A non-looping replay sets only the playing bit, with no looping bit.
  EXPECT_EQ(PlaySoundEffect(sound_, *s, 0), plat::kOk);
  EXPECT_EQ(s->buffer->GetStatus(), plat::kStatusPlaying);
}

TEST_F(SoundSystemTest, DestroyingTheFirstVoiceDestroysTheRing) {
  Init();
  WriteMilitary(30, Tone(3000));
  // Four plays 100 ms apart make 3 extra voices.
  PlayMilitaryEvery100Ms(30, 4);
  SoundEffect* s = sound_.militarySlots[30];
  ASSERT_EQ(s->voiceCount, 3);
  // Nulling the slot keeps TearDown's SoundRelease from destroying the same sound a second time.
  sound_.militarySlots[30] = nullptr;
  // The sanitizer build reports any voice left behind as a leak.
  SoundEffectDestroy(s);
  SoundEffectDestroy(nullptr);
}

TEST_F(SoundSystemTest, MilitarySoundsFromAnotherThreadWhileTheMainThreadMutes) {
  Init();
  // Eight files of different lengths, 250 to 600.
  for (int n = 1; n <= 8; ++n) WriteMilitary(n, Tone(200 + 50 * static_cast<uint32_t>(n)));
  std::atomic<bool> done{false};
  std::thread turn([&] {
    for (int i = 0; i < 3000; ++i) {
      // Each request moves the clock 40 ms. Each number comes back every 8 requests, which is 320
      // ms later and past the 75 ms guard, so many of them play.
      clock_.ms.fetch_add(40);
      PlayMilitarySound(sound_, 1 + i % 8);
    }
    done.store(true);
  });
  for (int i = 0; !done.load(); ++i) {
    // Alternates mute and unmute with levels from 5000 to 9999 until the worker is done.
    SetSoundVolume(sound_, i % 2, 5000 + i % 5000);
    std::this_thread::yield();
  }
  turn.join();
  // After the race, one mute must still stop every voice of every loaded sound.
  SetSoundVolume(sound_, 1, -1);
  for (SoundEffect* s : sound_.militarySlots) {
    if (!s) continue;
    EXPECT_FALSE(Playing(s));
    for (ListNode* n = s->next(); n && n != s; n = n->next()) EXPECT_FALSE(Playing(static_cast<SoundEffect*>(n)));
  }
  // Whatever the threads did to each other, the sounds still work.
  SetSoundVolume(sound_, 0, -1);
  recorder_.Clear();
  // Moves the clock 1000 ms, past the guard of the worker's last plays, so exactly one play
  // follows.
  clock_.ms.fetch_add(1000);
  PlayMilitarySound(sound_, 3);
  EXPECT_EQ(recorder_.Of(AudioEventKind::kSoundPlay).size(), 1u);
  EXPECT_TRUE(Playing(sound_.militarySlots[3]));
}

TEST_F(SoundSystemTest, WithoutAnAudioOutputSoundsLoadSilentAndNothingFails) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "";
  // An unknown driver makes SoundInit fail. The variable is restored right after, so the tests
  // that follow keep their driver.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(SoundInit(sound_, nullptr), plat::kFail);
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(sound_.device, nullptr);
  WriteUi(9, Tone(40));
  PlayUiSound(sound_, 9);
  ASSERT_NE(sound_.uiSlots[9], nullptr);
  EXPECT_EQ(sound_.uiSlots[9]->buffer, nullptr);
  // Without a device, setting the volume fails but the attenuation is still stored.
  EXPECT_EQ(SetSoundVolume(sound_, 0, 5555), plat::kFail);
  EXPECT_EQ(sound_.attenuation, -445);
  EXPECT_TRUE(recorder_.Of(AudioEventKind::kSoundPlay).empty());
}

TEST_F(SoundSystemTest, ReleaseDestroysTheSoundsAndInitCanRunAgain) {
  Init();
  WriteUi(10, Tone(40));
  PlayUiSound(sound_, 10);
  ASSERT_NE(sound_.uiSlots[10], nullptr);
  // Release clears the slots and the device, so the second Init starts empty and reloads sound 10
  // from its file.
  SoundRelease(sound_);
  EXPECT_EQ(sound_.uiSlots[10], nullptr);
  EXPECT_EQ(sound_.device, nullptr);
  Init();
  At(1000);
  PlayUiSound(sound_, 10);
  ASSERT_NE(sound_.uiSlots[10], nullptr);
  EXPECT_NE(sound_.uiSlots[10]->buffer, nullptr);
}

}  // namespace
}  // namespace sound_system_test
