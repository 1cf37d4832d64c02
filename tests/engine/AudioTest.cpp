// Sound sources, one-shot sounds and the master volume: silent (no device, as in every headless
// run) with the record of plays that tests rely on, and once on SDL's dummy device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Headless.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixBus.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "tests/support/SoundFiles.h"

using namespace engine;

namespace {

const AudioClip swing{"sounds/swing1.wav"};  // 0.22 s
const AudioClip death{"sounds/death.wav"};   // 0.8 s

// The members are built in the order written, and the player, its source and the audio all come
// from h's world, so h has to stay first. Each test gets a new set.
struct Sound : ::testing::Test {
    Headless h;
    SceneObject& player = h.world.create("Player");
    AudioSource& source = player.add<AudioSource>([](AudioSource& a) { a.clip = swing; });
    Audio& audio = Audio::of(h.world);
};

}  // namespace

TEST_F(Sound, ASilentSourcePlaysForTheLengthOfItsClip) {
    // The step counts below hold only without a device, where the end of a clip follows the
    // stepped time. With a device it would follow the real clock.
    ASSERT_TRUE(audio.silent());
    EXPECT_NEAR(audio.clipLength(swing), 0.22f, 1e-3);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    // The clip lasts 0.22 s: 13 steps are still short of it and the 14th, at 0.233 s, is past it.
    h.step(13);  // 0.217 s
    EXPECT_TRUE(source.isPlaying());
    h.step();
    EXPECT_FALSE(source.isPlaying());
    ASSERT_EQ(audio.recentPlays().size(), 1u);
    auto& p = audio.recentPlays().back();
    EXPECT_EQ(p.clip, "sounds/swing1.wav");
    EXPECT_EQ(p.source, "Player");
    EXPECT_FALSE(p.oneShot);
    EXPECT_EQ(source.playCount(), 1);
    EXPECT_EQ(source.lastPlayed(), swing);
}

TEST_F(Sound, PlayRestartsStopEndsAndLoopsLastUntilStopped) {
    source.play();
    h.step(10);
    source.play();
    // 20 steps after the first play() are 0.33 s, longer than the clip. Only a restart by the
    // second play() explains that the source is still sounding.
    h.step(10);
    EXPECT_TRUE(source.isPlaying()) << "restarted 0.17 s ago";
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    source.loop = true;
    source.play();
    // 120 steps are 2 s, about nine times the length of the clip.
    h.step(120);
    EXPECT_TRUE(source.isPlaying());
    player.setActive(false);
    EXPECT_FALSE(source.isPlaying()) << "deactivating the object stops its sound";
    // The three calls to play() are counted; stop() and the deactivation add nothing.
    EXPECT_EQ(audio.playCount(), 3);
}

TEST_F(Sound, PlayOnAwakeStartsWhenTheObjectIsEnabled) {
    auto& music = h.world.create("Music");
    // The object is switched off before the source is added, since playOnAwake would otherwise
    // start it straight away. Activating it later starts the music without a call to play().
    music.setActive(false);
    auto& m = music.add<AudioSource>([](AudioSource& a) {
        a.clip = {"music/cave_theme.wav"};
        a.loop = true;
        a.playOnAwake = true;
    });
    EXPECT_FALSE(m.isPlaying());
    music.setActive(true);
    EXPECT_TRUE(m.isPlaying());
}

TEST_F(Sound, OneShotsPlayOverTheSourceAndOutliveTheirCaller) {
    source.play();
    source.playOneShot(death, 0.5f);
    EXPECT_TRUE(source.isPlaying()) << "a one-shot does not cut the source's clip";
    auto& enemy = h.world.create("Enemy");
    enemy.setPosition({3, 4, 0});
    playClipAtPoint(h.world, death, enemy.position(), 0.7f);
    // The enemy is gone before the record is read, so the play must hold its own copy of the
    // position. It has no source either, which is why the name recorded is empty.
    h.world.destroy(enemy);
    h.step();
    ASSERT_EQ(audio.recentPlays().size(), 3u);
    auto& last = audio.recentPlays().back();
    EXPECT_TRUE(last.oneShot);
    EXPECT_EQ(last.source, "");
    EXPECT_EQ(last.position, (Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(last.volume, 0.7f);
    // A clip is found by its bare name as well as by its path. The two deaths are the source's
    // one-shot and the one played at the enemy's position.
    EXPECT_EQ(audio.recentPlaysOf("death"), 2);
    EXPECT_EQ(audio.recentPlaysOf("sounds/swing1.wav"), 1);
}

TEST_F(Sound, TheRecordKeepsTheLatestPlaysAndCountsThemAll) {
    // Each restart counts as a play. The record stops growing at recordSize while playCount() goes
    // on to 100.
    for (int i = 0; i < 100; ++i) source.play();
    EXPECT_EQ(audio.recentPlays().size(), Audio::recordSize);
    EXPECT_EQ(audio.playCount(), 100);
    source.clip = {};
    source.play();
    EXPECT_EQ(audio.playCount(), 100) << "no clip, no play";
}

TEST_F(Sound, MasterVolumeStaysBetweenZeroAndOne) {
    // Values inside the range pass unchanged, -1 is raised to 0 and 3 is lowered to 1.
    for (auto [in, out] : {std::pair{-1.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {3.0f, 1.0f}}) {
        audio.setMasterVolume(in);
        EXPECT_FLOAT_EQ(audio.masterVolume(), out) << in;
    }
}

TEST_F(Sound, DataFilesNameClipsByPathAndAMissingFileIsReported) {
    // define() supplies a template from text under the given name, so this test needs no file on
    // disk for it.
    h.world.templates().define("Prefabs/Noisy", json::parse(R"({"name": "Noisy", "components": [
        {"type": "AudioSource", "clip": "sounds/swing1.wav", "volume": 0.5}]})"));
    auto& noisy = h.world.templates().instantiate("Prefabs/Noisy", Vec3{});
    EXPECT_EQ(noisy.require<AudioSource>().clip, swing);
    EXPECT_EQ(fieldsToJson(noisy.require<AudioSource>())["clip"], "sounds/swing1.wav");
    h.world.templates().define("Prefabs/Typo", json::parse(R"({"name": "Typo", "components": [
        {"type": "AudioSource", "clip": "sounds/swnig1.wav"}]})"));
    try {
        // The load must fail as a whole, and the message must give both the field and the path as
        // written, so that a typing error can be found in the data.
        h.world.templates().instantiate("Prefabs/Typo", Vec3{});
        FAIL() << "a missing sound file must not load";
    } catch (const DataError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("AudioSource.clip"), std::string::npos) << what;
        EXPECT_NE(what.find("sounds/swnig1.wav"), std::string::npos) << what;
    }
}

TEST(SoundDevice, OnADeviceSourcesPlayOnChannels) {
    // SDL picks its audio driver when the subsystem starts, so the variable has to be set first.
    // The last argument replaces a value already in the environment.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
        GTEST_SKIP() << "no dummy audio device: " << SDL_GetError();
    {
        // The block ends the world before the mixer is closed below, so no source or clip is still
        // using the device by then.
        Headless h;
        auto& audio = Audio::of(h.world);
        ASSERT_FALSE(audio.silent());
        auto& a = h.world.create("Music").add<AudioSource>([](AudioSource& s) {
            s.clip = {"music/cave_theme.wav"};
            s.loop = true;
        });
        a.play();
        EXPECT_TRUE(a.isPlaying()) << "counts as playing while its clip decodes";
        audio.setMasterVolume(0.5f);
        // A channel argument of -1 is in fact the volume here: a negative value asks for the
        // master volume without changing it. Half of 128 is 64.
        EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
        a.stop();
        EXPECT_FALSE(a.isPlaying());
        EXPECT_NEAR(audio.clipLength({"sounds/death.wav"}), 0.8f, 1e-3);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Music is decoded off the frame: it starts sounding once ready, whole, at the volume last asked
// for; stopped before that, it never starts.
TEST(SoundDevice, LoopsDecodeInTheBackgroundAndStartWhenReady) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
        GTEST_SKIP() << "no dummy audio device: " << SDL_GetError();
    {
        Headless h;
        auto& music = h.world.create("Music").add<AudioSource>([](AudioSource& s) {
            s.clip = {"music/cave_theme.wav"};
            s.loop = true;
            s.volume = 1;
        });
        music.play();
        music.volume = 0.25f;  // a fade begins before the music is heard
        h.step();
        bool started = false;
        // Decoding runs on the real clock, not on stepped time, so the loop really waits: up to
        // 400 rounds of 5 ms, at least 2 s. It leaves as soon as one channel sounds, which keeps
        // the usual run short.
        for (int i = 0; i < 400 && !started; ++i) {
            SDL_Delay(5);
            h.step();
            started = Mix_Playing(-1) == 1;
        }
        ASSERT_TRUE(started) << "the music never started";
        EXPECT_TRUE(music.isPlaying());
        int channel = -1;
        // The source does not tell its channel, so the first one playing is taken; only the music
        // sounds here.
        for (int c = 0; c < 32 && channel < 0; ++c)
            if (Mix_Playing(c)) channel = c;
        // 0.25 * 0.5 * 128 = 16, which is 128 / 8. The volume was lowered after play() and before
        // the start, so a start with the old value would give 64.
        EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 8) << "a quarter, at the bus's half";
        // alen is in bytes, and a frame of 16-bit stereo takes 4, so five seconds are 44100 * 4 *
        // 5 = 882000.
        EXPECT_GT(Mix_GetChunk(channel)->alen, 44100u * 4 * 5) << "the whole piece, more than five seconds of it";
        music.stop();
        EXPECT_FALSE(music.isPlaying());
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    {
        Headless h;
        auto& music = h.world.create("Music").add<AudioSource>([](AudioSource& s) {
            s.clip = {"music/cave_theme.wav"};
            s.loop = true;
        });
        music.play();
        // There is no step between play() and stop(), so the decoding is still to be dealt with.
        // The 100 rounds below leave it time to finish and would show a late start.
        music.stop();
        EXPECT_FALSE(music.isPlaying()) << "stopped before it was heard";
        for (int i = 0; i < 100; ++i) {
            SDL_Delay(2);
            h.step();
        }
        EXPECT_EQ(Mix_Playing(-1), 0) << "a stopped loop does not start once decoded";
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A source whose sound ended (or that never played) has nothing to follow, so a crowd's silent
// sources cost the frame nothing; played again, it follows its volume again.
TEST_F(Sound, ASilentSourceLeavesTheFrameWalkUntilItPlaysAgain) {
    // A source that has not played yet may still be in the walk until the first step, so the size
    // to compare with is taken after it.
    h.step();
    const std::size_t silent = h.world.frameWalkSize();
    source.play();
    EXPECT_EQ(h.world.frameWalkSize(), silent + 1);
    h.step(13);
    EXPECT_EQ(h.world.frameWalkSize(), silent + 1) << "still playing at 0.217 s";
    // 15 steps are 0.25 s, past the 0.22 s of the clip, so the source has dropped out again.
    h.step(2);
    EXPECT_EQ(h.world.frameWalkSize(), silent);
    source.playOneShot(death);
    h.step();
    EXPECT_EQ(h.world.frameWalkSize(), silent) << "a one-shot has nothing for the source to follow";
    source.play();
    EXPECT_EQ(h.world.frameWalkSize(), silent + 1);
}

TEST(SoundDevice, ASourceThatFellSilentFollowsItsVolumeOnceItPlaysAgain) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
        GTEST_SKIP() << "no dummy audio device: " << SDL_GetError();
    {
        Headless h;
        auto& a = h.world.create("Torch").add<AudioSource>([](AudioSource& s) { s.clip = swing; });
        a.play();
        // On a device the clip ends in real time, so this waits for up to 200 rounds of 5 ms, well
        // over its 0.22 s.
        for (int i = 0; i < 200 && a.isPlaying(); ++i) {
            SDL_Delay(5);
            h.step();
        }
        ASSERT_FALSE(a.isPlaying()) << "the swing never ended";
        // A few more steps let the silent source leave the frame walk, the state from which play()
        // has to bring it back.
        h.step(3);
        // The longer clip, 0.8 s, is still sounding when the channel is read. The volume is
        // changed only after play(), so it can reach the channel only if the source is being
        // followed again.
        a.clip = death;
        a.play();
        ASSERT_TRUE(a.isPlaying());
        a.volume = 0.5f;
        h.step();
        int channel = -1;
        for (int c = 0; c < 32 && channel < 0; ++c)
            if (Mix_Playing(c)) channel = c;
        // A channel of -1 would make Mix_Volume answer for all channels together, so the test
        // stops here if none was found.
        ASSERT_GE(channel, 0);
        EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4) << "a half, at the bus's half";
        a.stop();
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The bus: linear for an ordinary sound, bending smoothly below its ceiling for a pile of them.
TEST(MixBus, PassesOneSoundAsItIsAndKeepsAPileBelowFullScale) {
    // In this range the output is 1.4 times the input: 0.1 gives 0.14 and 0.35 gives 0.49, with
    // the sign kept.
    struct Case { float in, out; };
    for (auto [in, out] : {Case{0, 0}, {0.1f, 0.14f}, {-0.3f, -0.42f}, {0.35f, 0.49f}}) {
        EXPECT_NEAR(mixbus::limit(in), out, 1e-5) << in;
    }
    float last = 0;
    // Walks up to full scale in steps of a thousandth. The output must rise at every step, stay
    // below the ceiling and be the same for negative input with the sign turned.
    for (int i = 1; i <= 1000; ++i) {
        const float in = static_cast<float>(i) / 1000.0f;
        const float out = mixbus::limit(in);
        EXPECT_GT(out, last) << "louder in, louder out: " << in;
        EXPECT_LT(out, mixbus::ceiling) << in;
        EXPECT_FLOAT_EQ(mixbus::limit(-in), -out);
        last = out;
    }
    // The two ends of the 16-bit range are not symmetric, so both are tried. 1000 lies in the
    // linear part and becomes 1400.
    std::int16_t full[] = {32767, -32768, 0, 1000};
    mixbus::limitS16(full, 4);
    EXPECT_LT(full[0], 32767 * 0.91);
    EXPECT_GT(full[1], -32768 * 0.91);
    EXPECT_EQ(full[2], 0);
    EXPECT_EQ(full[3], 1400);
}

// The mixer sums its channels as SDL_mixer does (each scaled by its volume, the sum clipped at
// full scale); three of the loudest shipped sounds at full volume over the music, their peaks at
// the same moment, neither clip in the sum nor come out at full scale. Each clip alone peaks at
// -3 dBFS, so without the bus's room two of them at once clipped.
TEST(MixBus, TheLoudestShippedSoundsAtOnceOverTheMusicStayClearOfFullScale) {
    struct Clip { const char* file; float volume; };
    const Clip pile[] = {{"music/cave_theme.wav", 0.45f}, {"sounds/statue_break.wav", 1}, {"sounds/enemy_death.wav", 1},
                         {"sounds/hurt1.wav", 1}};
    std::vector<std::int16_t> mix;
    SDL_AudioSpec wav{};
    for (auto [file, volume] : pile) {
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        ASSERT_TRUE(SDL_LoadWAV((std::string(DEEPCAVE_CONTENT_DIR "/") + file).c_str(), &wav, &data, &bytes)) << file;
        ASSERT_EQ(wav.format, AUDIO_S16LSB) << file;
        // Each clip's loudest sample lands on the same moment, the worst case.
        const auto* in = reinterpret_cast<const std::int16_t*>(data);
        // The length is in bytes and the samples are read as 16-bit numbers, which is why the
        // format is asserted first.
        const std::size_t n = bytes / 2;
        std::size_t peak = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (std::abs(in[i]) > std::abs(in[peak])) peak = i;
        const std::size_t before = 4000, after = 4000;
        if (mix.empty()) mix.assign(before + after, 0);
        std::vector<std::int16_t> piece(before + after, 0);
        // Sample i of the piece is in[peak + i - before], so the peak lands at 4000. With a peak
        // at 1000, i below 3000 would fall before the file's start and stays silent. The test adds
        // before it subtracts because the unsigned difference would wrap round.
        for (std::size_t i = 0; i < piece.size(); ++i)
            if (peak + i >= before && peak + i - before < n) piece[i] = in[peak + i - before];
        // The mixer takes whole volumes up to 128, so the product is rounded: with a gain of a
        // half, 1 gives 64 and 0.45 gives 28.8, so 29.
        const int channelVolume = static_cast<int>(volume * mixbus::channelGain * SDL_MIX_MAXVOLUME + 0.5f);
        // Adds the piece to what mix already holds and clips at full scale. The length is in
        // bytes, hence the factor of 2.
        SDL_MixAudioFormat(reinterpret_cast<Uint8*>(mix.data()), reinterpret_cast<const Uint8*>(piece.data()),
                           AUDIO_S16LSB, static_cast<Uint32>(piece.size() * 2), channelVolume);
        SDL_FreeWAV(data);
    }
    EXPECT_EQ(std::count_if(mix.begin(), mix.end(), [](std::int16_t v) { return v == 32767 || v == -32768; }), 0)
        << "samples clipped in the sum";
    // The limiter comes after the sum, as it could not bring back samples already clipped there;
    // that is why those are counted first.
    mixbus::limitS16(mix.data(), mix.size());
    int loudest = 0;
    for (auto v : mix) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_LT(loudest, static_cast<int>(mixbus::ceiling * 32768)) << "the loudest sample of the pile";
    // The lower bound keeps the test from passing with a bus that is merely too quiet.
    EXPECT_GT(loudest, 32768 / 2) << "and still loud";
}

namespace {
// The process id keeps test programs running at the same time out of each other's files. The
// caller removes the folder when done.
std::filesystem::path soundFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("deepcave-sounds-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "sounds");
    return dir;
}
void writeFile(const std::filesystem::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
}  // namespace

// Read from the header alone, before the mixer converts a whole file in memory: a 256 KB file at
// 1 Hz once asked for 46 GB.
TEST(SoundFiles, OnlySoundsTheMixerCanHoldPassTheirHeader) {
    using testing_support::vorbisHeader;
    using testing_support::wavBytes;
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;  // empty: it plays
    };
    // Limits are tried on both sides: 8000 and 192000 Hz pass, 7999 and 192001 do not. The last
    // argument of wavBytes is the size of the samples in bytes, so 8000 * 301 at 8 bits mono is
    // 301 s. Cutting at 36 bytes ends the file before its samples.
    const Case cases[] = {
        {"shipped kind", wavBytes(22050, 1), ""},
        {"lowest rate", wavBytes(8000, 1), ""},
        {"highest rate, 8 channels of float", wavBytes(192000, 8, 32, 3), ""},
        {"24-bit", wavBytes(48000, 2, 24), ""},
        {"1 Hz", wavBytes(1, 1, 16, 1, 256 * 1024), "1 Hz, outside 8000 to 192000"},
        {"just below", wavBytes(7999, 1), "7999 Hz"},
        {"just above", wavBytes(192001, 1), "192001 Hz"},
        {"no channels", wavBytes(44100, 0), "0 channels, outside 1 to 8"},
        {"nine channels", wavBytes(44100, 9), "9 channels"},
        {"ADPCM", wavBytes(44100, 1, 4, 2), "WAV format 2 with 4-bit samples"},
        {"12-bit", wavBytes(44100, 1, 12), "12-bit"},
        {"five minutes and a second", wavBytes(8000, 1, 8, 1, 8000 * 301), "301 s long, more than 300 s"},
        {"no samples", wavBytes(44100, 1).substr(0, 36), "no WAV samples"},
        {"not a sound", "hello, world", "neither a WAV nor an Ogg Vorbis file"},
        {"Vorbis", vorbisHeader(44100, 2, 44100 * 10), ""},
        {"Vorbis at 1 Hz", vorbisHeader(1, 2, 10), "1 Hz"},
        {"an hour of Vorbis", vorbisHeader(44100, 2, 44100ull * 3600), "3600 s long"},
    };
    const auto dir = soundFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "sounds" / "case.wav", c.bytes);
        // An empty string means the file can be played. Otherwise the text names the file and then
        // what is wrong with it.
        const std::string problem = soundFileProblem(dir / "sounds" / "case.wav");
        if (c.expected.empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find("sounds/case.wav: "), std::string::npos) << problem;
            EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
        }
    }
    std::filesystem::remove_all(dir);
}

// In play a sound refused by its header says so once and stays silent, as a sound effect and as
// music decoded in the background; without a device it has no length.
TEST(SoundDevice, ASoundRefusedByItsHeaderIsOneLineAndSilence) {
    const auto dir = soundFolder();
    writeFile(dir / "sounds" / "slow.wav", testing_support::wavBytes(1, 1, 16, 1, 256 * 1024));
    {
        Headless h;
        h.world.templates().setContentRoot(dir);
        EXPECT_FLOAT_EQ(Audio::of(h.world).clipLength({"sounds/slow.wav"}), 0);
    }
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
        GTEST_SKIP() << "no dummy audio device: " << SDL_GetError();
    // The first pass takes the path of a sound effect, the second that of looping music, which is
    // decoded in the background.
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "music" : "sound effect");
        // The log and the world are new in each pass, so each pass must produce its own single
        // line.
        LogCapture log;
        Headless h;
        h.world.templates().setContentRoot(dir);
        auto& source = h.world.create("Speaker").add<AudioSource>([&](AudioSource& s) {
            s.clip = {"sounds/slow.wav"};
            s.loop = loop;
        });
        // Three plays with 20 short waits each leave the background work time to fail and would
        // show a report repeated for every play.
        for (int i = 0; i < 3; ++i) {
            source.play();
            for (int f = 0; f < 20; ++f) {
                SDL_Delay(1);
                h.step();
            }
        }
        EXPECT_EQ(Mix_Playing(-1), 0);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("1 Hz, outside 8000 to 192000"), std::string::npos) << log.errors()[0];
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::filesystem::remove_all(dir);
}
