/*
 * Tests the platform's sound output through SDL, with the dummy driver unless the environment
 * names another: attenuation-to-gain and mixer-step conversion, the one-device-at-a-time rule,
 * volume checks, which formats are refused, play, loop and stop status, duplicates, voice growth,
 * buffers that outlive their device, the event hook and use from several threads. The fixture
 * opens the device before each test, so a test that needs its own device must close the fixture's
 * first or avoid the fixture. Waits on the mixer go through Eventually, which polls in real time.
 * The disk test reads the mixed output back from a file and checks the volume scaling.
 */
#include "platform/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/eventually_test_support.h"
#include "support/temp_dir.h"

namespace plat {
namespace {

// Derives blockAlign and avgBytesPerSec from the other fields, so a test that wants an
// inconsistent header edits it afterwards: 2 channels of 16 bits give blockAlign 4, and at 22,050
// Hz avgBytesPerSec 88,200.
WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  WaveFormat f;
  f.formatTag = kWaveFormatPcm;
  f.channels = channels;
  f.samplesPerSec = rate;
  // Integer division truncates, so 4-bit mono gives a blockAlign of 0.
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  f.bitsPerSample = bits;
  return f;
}

// Mono 16-bit samples of a square wave, `ms` long at 22,050 Hz.
std::vector<int16_t> Tone(uint32_t ms) {
  // 500 ms gives 22050 × 500 / 1000 = 11,025 samples, or 22,050 bytes.
  std::vector<int16_t> s(22050 * ms / 1000);
  // The sign flips every 25 samples, so one period is 50 samples, which is 441 Hz at 22,050 Hz.
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 25) % 2 ? 6000 : -6000;
  return s;
}

// Uses EXPECT because ASSERT cannot return from a function that yields a value; on failure the
// buffer is null, and callers check it. The byte length is twice the sample count because the
// samples are 16-bit.
std::unique_ptr<SoundBuffer> MakeTone(AudioDevice& device, uint32_t ms) {
  const std::vector<int16_t> tone = Tone(ms);
  std::unique_ptr<SoundBuffer> buffer;
  EXPECT_EQ(device.CreateSoundBuffer(Pcm(1, 22050, 16), tone.data(), static_cast<uint32_t>(tone.size() * 2), &buffer),
            kOk);
  return buffer;
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps an SDL_AUDIODRIVER already set in the environment, so the tests can run on
    // a real output.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless told otherwise
    device_ = AudioDevice::Open();
    ASSERT_NE(device_, nullptr) << "no audio output (SDL_AUDIODRIVER=dummy?)";
  }
  std::unique_ptr<AudioDevice> device_;
};

// The attenuation is in hundredths of a decibel and gain is 10^(a/2000), so -2000 gives 0.1;
// -10000 and below give 0, and positive values are held at 1.
TEST(AudioGainTest, AttenuationsBecomeGainsAndMixerSteps) {
  EXPECT_DOUBLE_EQ(GainFromAttenuation(0), 1.0);
  EXPECT_NEAR(GainFromAttenuation(-2000), 0.1, 1e-12);
  EXPECT_NEAR(GainFromAttenuation(-600), 0.501187, 1e-6);  // -6 dB: about half
  EXPECT_NEAR(GainFromAttenuation(-1000), 0.316228, 1e-6);
  EXPECT_DOUBLE_EQ(GainFromAttenuation(-10000), 0.0);
  EXPECT_DOUBLE_EQ(GainFromAttenuation(-20000), 0.0);
  EXPECT_DOUBLE_EQ(GainFromAttenuation(500), 1.0);
  // 128 x gain, to the nearest step.
  EXPECT_EQ(MixerVolumeFromAttenuation(0), 128);
  // 128 × 0.501187 = 64.15, which rounds to 64.
  EXPECT_EQ(MixerVolumeFromAttenuation(-600), 64);   // 64.15
  EXPECT_EQ(MixerVolumeFromAttenuation(-1000), 40);  // 40.48
  EXPECT_EQ(MixerVolumeFromAttenuation(-2000), 13);  // 12.8
  EXPECT_EQ(MixerVolumeFromAttenuation(-6000), 0);   // 0.128
  EXPECT_EQ(MixerVolumeFromAttenuation(kVolumeSilent), 0);
}

TEST_F(AudioDeviceTest, OnlyOneDeviceAtATimeAndANewOneAfterClosing) {
  // While the fixture's device is open, a second Open yields null; once it is destroyed, Open
  // works again.
  EXPECT_EQ(AudioDevice::Open(), nullptr);
  device_.reset();
  device_ = AudioDevice::Open();
  EXPECT_NE(device_, nullptr);
}

TEST_F(AudioDeviceTest, VolumeIsCheckedAndKept) {
  EXPECT_EQ(device_->GetVolume(), kVolumeFull);
  EXPECT_EQ(device_->SetVolume(-445), kOk);
  EXPECT_EQ(device_->GetVolume(), -445);
  // Both 1 and -10001 lie outside the accepted range, and a refused value leaves the kept volume
  // unchanged.
  EXPECT_EQ(device_->SetVolume(1), kInvalidArg);
  EXPECT_EQ(device_->SetVolume(-10001), kInvalidArg);
  EXPECT_EQ(device_->GetVolume(), -445);
  EXPECT_EQ(device_->SetVolume(kVolumeSilent), kOk);
}

TEST_F(AudioDeviceTest, FormatsTheOutputCannotPlayAreRefused) {
  const std::vector<uint8_t> bytes(4000, 0x10);
  std::unique_ptr<SoundBuffer> b;
  struct Case {
    const char* what;
    WaveFormat format;
  };
  WaveFormat adpcm = Pcm(1, 22050, 4);
  // The tag is anything other than the PCM tag.
  adpcm.formatTag = 2;
  WaveFormat badBlock = Pcm(2, 22050, 16);
  // Stereo 16-bit needs 4 bytes a frame, so 2 is inconsistent.
  badBlock.blockAlign = 2;
  WaveFormat floats16 = Pcm(1, 22050, 16);
  floats16.formatTag = kWaveFormatFloat;
  const Case cases[] = {
      {"non-PCM", adpcm},          {"24-bit", Pcm(1, 22050, 24)}, {"no channels", Pcm(0, 22050, 16)},
      {"9 channels", Pcm(9, 22050, 16)}, {"rate 0", Pcm(1, 0, 16)},  {"wrong block", badBlock},
      {"16-bit float", floats16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device_->CreateSoundBuffer(c.format, bytes.data(), 4000, &b), kInvalidArg) << c.what;
    EXPECT_EQ(b, nullptr) << c.what;
  }
  EXPECT_EQ(device_->CreateSoundBuffer(Pcm(1, 22050, 16), bytes.data(), 3, &b), kInvalidArg);
  EXPECT_EQ(device_->CreateSoundBuffer(Pcm(2, 22050, 32), bytes.data(), 4, &b), kInvalidArg);  // one frame is 8
  EXPECT_EQ(device_->CreateSoundBuffer(Pcm(1, 22050, 16), nullptr, 4000, &b), kInvalidArg);
  // The smallest sound: 4 bytes.
  EXPECT_EQ(device_->CreateSoundBuffer(Pcm(1, 22050, 16), bytes.data(), 4, &b), kOk);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Bytes(), 4u);
  // A partial frame at the end is dropped, not refused.
  EXPECT_EQ(device_->CreateSoundBuffer(Pcm(2, 8000, 16), bytes.data(), 4002, &b), kOk);
  EXPECT_EQ(device_->CreateSoundBuffer(Pcm(1, 8000, 8), bytes.data(), 4000, &b), kOk);
  // Six channels of 32 bits make 24-byte frames, so 2400 bytes is exactly 100 frames.
  EXPECT_EQ(device_->CreateSoundBuffer(Pcm(6, 48000, 32), bytes.data(), 2400, &b), kOk);
}

TEST_F(AudioDeviceTest, ASoundPlaysToItsEndAndStartsOverNextTime) {
  // Long enough that it is surely still playing when looked at right after
  // Play, short enough to end soon.
  auto b = MakeTone(*device_, 500);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetStatus(), 0u);
  EXPECT_EQ(b->Play(0), kOk);
  EXPECT_EQ(b->GetStatus(), kStatusPlaying);
  // A 500 ms tone should end well inside Eventually's 10-second limit.
  EXPECT_TRUE(testing::Eventually([&] { return b->GetStatus() == 0; }));
  EXPECT_EQ(b->Play(0), kOk);
  EXPECT_EQ(b->GetStatus(), kStatusPlaying);
}

TEST_F(AudioDeviceTest, LoopingGoesOnUntilStoppedAndStopKeepsThePlace) {
  auto b = MakeTone(*device_, 300);
  ASSERT_EQ(b->Play(kPlayLooping), kOk);
  EXPECT_EQ(b->GetStatus(), kStatusPlaying | kStatusLooping);
  // 800 ms covers more than two passes of the 300 ms tone, so a loop that fails to repeat would
  // already show status 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));  // well past its length
  EXPECT_EQ(b->GetStatus(), kStatusPlaying | kStatusLooping);
  EXPECT_EQ(b->Stop(), kOk);
  EXPECT_EQ(b->GetStatus(), 0u);
  // Stopped part-way it holds its voice; playing resumes it.
  EXPECT_EQ(b->Play(kPlayLooping), kOk);
  EXPECT_EQ(b->GetStatus(), kStatusPlaying | kStatusLooping);
  // A play without looping takes over the flags.
  EXPECT_EQ(b->Play(0), kOk);
  EXPECT_EQ(b->GetStatus(), kStatusPlaying);
  EXPECT_EQ(b->SetCurrentPosition(8), kInvalidArg);
  EXPECT_EQ(b->Stop(), kOk);
  EXPECT_EQ(b->SetCurrentPosition(0), kOk);
  EXPECT_EQ(b->GetStatus(), 0u);
}

TEST_F(AudioDeviceTest, DuplicatesPlayAlongsideTheirOriginal) {
  auto first = MakeTone(*device_, 2000);
  std::unique_ptr<SoundBuffer> second, third;
  ASSERT_EQ(device_->DuplicateSoundBuffer(*first, &second), kOk);
  ASSERT_EQ(device_->DuplicateSoundBuffer(*second, &third), kOk);
  // A duplicate gets its own Serial but has the same byte length as its source.
  EXPECT_NE(first->Serial(), second->Serial());
  EXPECT_EQ(second->Bytes(), first->Bytes());
  ASSERT_EQ(first->Play(0), kOk);
  ASSERT_EQ(second->Play(0), kOk);
  ASSERT_EQ(third->Play(kPlayLooping), kOk);
  EXPECT_EQ(first->GetStatus(), kStatusPlaying);
  EXPECT_EQ(second->GetStatus(), kStatusPlaying);
  EXPECT_EQ(third->GetStatus(), kStatusPlaying | kStatusLooping);
  EXPECT_EQ(second->Stop(), kOk);
  EXPECT_EQ(second->GetStatus(), 0u);
  EXPECT_EQ(first->GetStatus(), kStatusPlaying);
  // The original may go first: the duplicate keeps the sound.
  first.reset();
  EXPECT_EQ(third->GetStatus(), kStatusPlaying | kStatusLooping);
}

TEST_F(AudioDeviceTest, TheOutputGrowsForManyVoices) {
  auto b = MakeTone(*device_, 2000);
  std::vector<std::unique_ptr<SoundBuffer>> voices;
  // 150 voices loop at once; Channels() then reports at least that many.
  for (int i = 0; i < 150; ++i) {
    std::unique_ptr<SoundBuffer> v;
    ASSERT_EQ(device_->DuplicateSoundBuffer(*b, &v), kOk);
    ASSERT_EQ(v->Play(kPlayLooping), kOk) << i;
    voices.push_back(std::move(v));
  }
  EXPECT_GE(device_->Channels(), 150);
  for (auto& v : voices) EXPECT_EQ(v->GetStatus(), kStatusPlaying | kStatusLooping);
}

TEST_F(AudioDeviceTest, BuffersOutlivingTheirDeviceFailCleanly) {
  auto b = MakeTone(*device_, 1000);
  ASSERT_EQ(b->Play(kPlayLooping), kOk);
  // Once the device is destroyed, the buffer reports status 0, its calls return kFail, and a later
  // device refuses to duplicate it.
  device_.reset();
  EXPECT_EQ(b->GetStatus(), 0u);
  EXPECT_EQ(b->Play(0), kFail);
  EXPECT_EQ(b->Stop(), kFail);
  EXPECT_EQ(b->SetCurrentPosition(0), kFail);
  device_ = AudioDevice::Open();
  ASSERT_NE(device_, nullptr);
  std::unique_ptr<SoundBuffer> copy;
  EXPECT_EQ(device_->DuplicateSoundBuffer(*b, &copy), kInvalidArg);  // another device's
}

TEST_F(AudioDeviceTest, TheHookSeesPlaysStopsRewindsAndVolumes) {
  std::mutex m;
  std::vector<AudioEvent> seen;
  // The lock serialises the appends in case the hook is called from more than one thread.
  SetAudioHook([&](const AudioEvent& e) {
    std::lock_guard<std::mutex> g(m);
    seen.push_back(e);
  });
  auto b = MakeTone(*device_, 500);
  // Return values are ignored here; only the events recorded by the hook are checked.
  b->Play(kPlayLooping);
  b->Stop();
  b->SetCurrentPosition(0);
  device_->SetVolume(-300);
  // With the hook cleared, the following Play records nothing, so exactly four events remain.
  SetAudioHook(nullptr);
  b->Play(0);  // not seen
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].kind, AudioEventKind::kSoundPlay);
  // The looping play is reported with the value 1.
  EXPECT_EQ(seen[0].value, 1);
  EXPECT_EQ(seen[0].id, b->Serial());
  EXPECT_EQ(seen[1].kind, AudioEventKind::kSoundStop);
  EXPECT_EQ(seen[2].kind, AudioEventKind::kSoundRewind);
  EXPECT_EQ(seen[3].kind, AudioEventKind::kDeviceVolume);
  EXPECT_EQ(seen[3].value, -300);
}

TEST_F(AudioDeviceTest, PlaysFromSeveralThreadsAtOnce) {
  // A 30 ms tone keeps each play short while four threads duplicate and drive voices alongside the
  // main thread.
  auto b = MakeTone(*device_, 30);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // An ASSERT failing here returns only from this lambda, not from the test.
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        std::unique_ptr<SoundBuffer> v;
        ASSERT_EQ(device_->DuplicateSoundBuffer(*b, &v), kOk);
        v->Play(i % 2 ? kPlayLooping : 0);
        v->GetStatus();
        v->Stop();
        v->SetCurrentPosition(0);
      }
    });
  }
  for (int i = 0; i < 100; ++i) {
    b->Play(0);
    // The last volume set is -(99 × 10) = -990, and the joins make it the value read back.
    device_->SetVolume(-(i * 10));
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(device_->GetVolume(), -990);
}

// SDL's disk driver writes what the mixer makes to a file: the sound comes
// out scaled by the device's volume.
TEST(AudioDiskOutputTest, TheOutputCarriesTheSoundAtTheDevicesVolume) {
  // Runs without the fixture because only one device can be open at a time and this one needs the
  // disk driver.
  TempDir dir;
  const std::string out = dir.path() + "/out.raw";
  const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
  const std::string savedDriver = oldDriver ? oldDriver : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  auto device = AudioDevice::Open();
  // The previous driver setting is put back right after Open, so tests that open a device later
  // keep their own driver.
  if (oldDriver)
    setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(device, nullptr);

  // Two seconds of a constant 10,000 in the output's own format (stereo,
  // 16 bits, 44,100 Hz), so nothing is converted on the way.
  std::vector<int16_t> constant(44100 * 2 * 2, 10000);
  std::unique_ptr<SoundBuffer> b;
  ASSERT_EQ(device->CreateSoundBuffer(Pcm(2, 44100, 16), constant.data(), static_cast<uint32_t>(constant.size() * 2), &b),
            kOk);
  ASSERT_EQ(device->SetVolume(-445), kOk);  // 77 of 128 steps: 10000 x 77 / 128 = 6015
  ASSERT_EQ(b->Play(kPlayLooping), kOk);

  // Each call rereads the whole file and counts 16-bit values at even offsets, in native byte
  // order.
  auto count = [&](int16_t value) {
    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t n = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      int16_t v;
      std::memcpy(&v, bytes.data() + i, 2);
      if (v == value) ++n;
    }
    return n;
  };
  // At least 4096 scaled samples must appear; the message then repeats the count.
  EXPECT_TRUE(testing::Eventually([&] { return count(6015) >= 4096; })) << "found " << count(6015);
  // Not one unscaled 10,000 may appear, so the volume must apply to all the output.
  EXPECT_EQ(count(10000), 0u);
  b.reset();
  device.reset();
  // Unsetting the file name keeps later disk-driver devices from writing here.
  unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace plat
