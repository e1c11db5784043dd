/*
 * Tests a sound-synthesis tool that writes 158 numbered WAV files under a given folder. The tool
 * is run as a subprocess to check that its output is byte-identical across runs and that bad
 * arguments give the right exit codes. The WAV encoder's header layout and the numbering range of
 * the synth functions are also checked. The fixture runs the tool into a fresh temp folder and
 * points the data root there, so every file can be read back through the game's wave reader and
 * sound system; the old root is restored in TearDown.
 */
#include "sound_synth.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/audio/sound_system.h"
#include "app/audio/wave_reader.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The tool's stderr is discarded. The result is the tool's exit code, or -1 if it did not exit
// normally, for example when killed by a signal.
int RunTool(const std::string& arguments) {
  const std::string command = std::string(VD_SOUND_SYNTH_EXE) + " " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 31 UI names followed by 127 military names, each numbered with three zero-padded digits: n = 7
// gives "SOUNDS/UI/007.WAV".
std::vector<std::string> ExpectedFiles() {
  std::vector<std::string> names;
  char name[40];
  for (int n = 1; n <= 31; ++n) {
    std::snprintf(name, sizeof name, "SOUNDS/UI/%03d.WAV", n);
    names.emplace_back(name);
  }
  for (int n = 1; n <= 127; ++n) {
    std::snprintf(name, sizeof name, "SOUNDS/Military/%03d.WAV", n);
    names.emplace_back(name);
  }
  return names;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  const std::string text = FileText(path);
  return {text.begin(), text.end()};
}

size_t CountFiles(const std::string& dir) {
  size_t n = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) ++n;
  return n;
}

class SoundSynthFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps any driver already set in the environment rather than overwriting it.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // headless unless told otherwise
    oldRoot_ = plat::DataRoot();
    // The old root is saved before the assertion, so TearDown restores the right value even if the
    // tool fails here.
    ASSERT_EQ(RunTool(dir_.path()), 0);
    plat::SetDataRoot(dir_.path());
  }
  void TearDown() override { plat::SetDataRoot(oldRoot_); }
  TempDir dir_;
  std::string oldRoot_;
};

TEST(SoundSynthTest, RunningTheToolTwiceWritesTheSameBytes) {
  TempDir first, second;
  ASSERT_EQ(RunTool(first.path()), 0);
  ASSERT_EQ(RunTool(second.path()), 0);
  for (const std::string& name : ExpectedFiles()) {
    const std::vector<uint8_t> a = ReadAll(first.path() + "/" + name);
    ASSERT_FALSE(a.empty()) << name;
    EXPECT_EQ(a, ReadAll(second.path() + "/" + name)) << name;
  }
  // Nothing else, not even a temporary file left behind.
  EXPECT_EQ(CountFiles(first.path()), 158u);
  // A third run over the first folder leaves its files as they were.
  const std::vector<uint8_t> before = ReadAll(first.path() + "/SOUNDS/Military/064.WAV");
  ASSERT_EQ(RunTool(first.path()), 0);
  EXPECT_EQ(ReadAll(first.path() + "/SOUNDS/Military/064.WAV"), before);
  EXPECT_EQ(CountFiles(first.path()), 158u);
}

TEST(SoundSynthTest, TheToolRefusesBadArgumentsAndUnwritablePlaces) {
  // With no argument the tool exits with 2; given a path that is a plain file, which cannot serve
  // as the output folder, it exits with 1.
  EXPECT_EQ(RunTool(""), 2);
  TempDir dir;
  const std::string file = dir.Write("plain-file", "x");
  EXPECT_EQ(RunTool(file), 1);
}

TEST(SoundSynthTest, AWavFileIsLaidOutByteForByte) {
  // Two samples at 22050 Hz (0x5622): the byte rate 0xAC44 = 44100 is 22050 × 2 bytes, and -2 as a
  // little-endian int16 is FE FF.
  const std::vector<uint8_t> wav = sound_synth::EncodeWav({1, -2}, 22050);
  const std::vector<uint8_t> expected = {
      'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E',                  // 4 + 24 + 12 bytes follow
      'f', 'm', 't', ' ', 16, 0, 0, 0,                                      //
      1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0,          // PCM, mono, 22050, 44100 B/s, 2, 16
      'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 0, 0xFE, 0xFF};
  EXPECT_EQ(wav, expected);
}

// Valid numbers are 1..31 for UI and 1..127 for military; one step outside either end yields no
// samples.
TEST(SoundSynthTest, NumbersOutsideTheTablesGiveNoSound) {
  EXPECT_TRUE(sound_synth::SynthUi(0).empty());
  EXPECT_TRUE(sound_synth::SynthUi(32).empty());
  EXPECT_TRUE(sound_synth::SynthMilitary(0).empty());
  EXPECT_TRUE(sound_synth::SynthMilitary(128).empty());
}

TEST_F(SoundSynthFilesTest, EveryFileIsAShortDistinctMono16BitSoundThatFadesOut) {
  std::set<std::vector<uint8_t>> seen;
  for (std::string name : ExpectedFiles()) {
    WaveReader r;
    ASSERT_EQ(WaveOpen(r, name), plat::kOk) << name;
    const plat::WaveFormat f = DecodeWaveFormat(r.format);
    EXPECT_EQ(f.formatTag, plat::kWaveFormatPcm) << name;
    EXPECT_EQ(f.channels, 1) << name;
    EXPECT_EQ(f.samplesPerSec, 22050u) << name;
    EXPECT_EQ(f.bitsPerSample, 16) << name;
    EXPECT_EQ(f.blockAlign, 2) << name;
    // Data bytes become whole milliseconds, truncated: 22050 bytes are 11025 samples, which is 500
    // ms.
    const uint32_t ms = r.data.size / 2 * 1000 / 22050;
    EXPECT_GE(ms, 20u) << name;
    EXPECT_LE(ms, 1500u) << name;

    std::vector<uint8_t> data(r.data.size);
    ASSERT_EQ(WaveRead(r, data.data(), r.data.size), r.data.size) << name;
    int peak = 0;
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
      // Each little-endian byte pair is cast to int16_t, so bytes FE FF read as -2, not 65534.
      const int v = static_cast<int16_t>(data[i] | data[i + 1] << 8);
      peak = std::max(peak, v < 0 ? -v : v);
    }
    EXPECT_GT(peak, 2000) << name << " is too quiet";
    // The final sample must be near zero so playback does not stop on a sudden jump.
    const size_t last = data.size() - 2;
    const int tail = static_cast<int16_t>(data[last] | data[last + 1] << 8);
    EXPECT_LT(std::abs(tail), 500) << name << " ends with a click";
    // The set holds whole sample buffers, so insert fails only when another file has exactly the
    // same data.
    EXPECT_TRUE(seen.insert(data).second) << name << " sounds like another";
  }
}

TEST_F(SoundSynthFilesTest, TheGameLoadsEverySoundItAsksFor) {
  SoundSystem sound;
  ASSERT_EQ(SoundInit(sound, nullptr), plat::kOk) << "no audio output (SDL_AUDIODRIVER=dummy?)";
  SetSoundVolume(sound, 1, 10000);  // muted: the sounds load below without playing
  SetSoundVolume(sound, 0, 10000);
  for (int n = 1; n <= 31; ++n) {
    // Backslash paths, as the game requests them; the padding turns 1 into "001" and 10 into
    // "010", enough because n never exceeds 31.
    sound.uiSlots[n] = LoadSoundEffect(sound, "SOUNDS\\UI\\" + std::string(n < 10 ? "00" : "0") + std::to_string(n) + ".WAV");
    ASSERT_NE(sound.uiSlots[n], nullptr);
    EXPECT_NE(sound.uiSlots[n]->buffer, nullptr) << n;
  }
  for (int n = 1; n <= 127; ++n) {
    // Military sounds are loaded by playing them, which fills the slot checked just after.
    PlayMilitarySound(sound, n);
    ASSERT_NE(sound.militarySlots[n], nullptr);
    EXPECT_NE(sound.militarySlots[n]->buffer, nullptr) << n;
  }
  SoundRelease(sound);
}

}  // namespace
