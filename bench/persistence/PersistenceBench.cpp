// Saving and loading the user defaults file with 100 setups, as the application does when the
// user changes a setup and at start.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/persistence/SettingsStore.h"
#include "app/persistence/SetupStore.h"
#include "platform/defaults/JsonFileUserDefaults.h"
#include "platform/io/AtomicFile.h"

namespace torvane {
namespace {

// A fresh folder under `base`: the temporary folder (a disk, so the timings include fsync) or
// /dev/shm (memory, so they show the work of encoding and writing alone).
class Folder {
public:
    explicit Folder(const std::filesystem::path& base) {
        // mkdtemp overwrites the six X's in place with characters that make the name unique and
        // creates the folder. It needs a writable buffer, hence the local string, and path_ takes
        // its own copy of the result before that string goes.
        std::string pattern = (base / "torvane-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    // Deletes the folder with whatever was written into it. The benchmarks declare their Folder
    // before the defaults object, so the defaults object is destroyed first and the folder goes
    // last.
    ~Folder() { std::filesystem::remove_all(path_); }
    std::filesystem::path file() const { return path_ / "defaults.json"; }

private:
    std::filesystem::path path_;
};

// Setups with many optional parts filled in, so that encoding and decoding have real work to do.
// The ids are random on each call; the other values depend on i alone.
std::vector<TorvaneSetup> hundredSetups() {
    std::vector<TorvaneSetup> setups;
    for (int i = 0; i < 100; ++i) {
        TorvaneSetup setup;
        setup.id = Uuid::random();
        // 37 and 100 share no factor, so the numbers 0 to 99 each occur once but out of order: 0,
        // 37, 74, 11 for i = 0 to 3. The names are therefore unique and do not arrive sorted.
        setup.name = "Setup " + std::to_string(i * 37 % 100);
        // The odd step gives the times after the first long fractions, about 795000000.1234568 for
        // i = 1, so writing and reading them takes more than whole seconds would.
        setup.createdAt = WallTime{795000000.0 + i * 0.123456789};
        setup.midiInput = MonitorSetupMIDIInput::make(
            123456 + i, "Keystation " + std::to_string(i),
            PersistedMIDIInputIdentity{"Keystation", "Port 1", "M-Audio", "Keystation 49", "MIDI 1", "Keystation 49"});
        setup.clockSource = MonitorSetupClockSource{42, "Drum Machine"};
        setup.panicDestination = MonitorSetupPanicDestination{-2, "All"};
        GuitarModeSettings guitar;
        guitar.isEnabled = true;
        guitar.customStringLabels = {{1, "Low E"}, {6, "High E"}};
        std::map<std::int64_t, std::string> names;
        // Channel numbers start at 1 here, as they do in the visible list below, and all sixteen
        // get a name although only ten are visible.
        for (std::int64_t channel = 1; channel <= 16; ++channel) {
            names[channel] = "Channel name " + std::to_string(channel);
        }
        const std::vector<std::int64_t> visible{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        const std::vector<std::int64_t> watched{1, 2, 7, 11, 16, 17, 64, 74};
        setup.channelSettings = ChannelSetupSettings::normalizing(
            visible, ChannelGridLayout::channelStack, ChannelOrder::ascending, true, watched, guitar, names);
        setup.globalSettings.showChannelEventListsRawValue = true;
        setup.globalSettings.advancedPitchBendMeterScalingEnabledRawValue = false;
        setup.globalSettings.pitchBendMeterDisplayRangeRawValue = "semitones12";
        setups.push_back(std::move(setup));
    }
    return setups;
}

// A store as a long-used installation has it: every key set, 100 setups.
void fillStore(UserDefaults& defaults, const std::vector<TorvaneSetup>& setups) {
    // Settings and setups go through the same UserDefaults, so a later save or load meets a store
    // that holds both. The results are dropped because filling is preparation outside the timed
    // loops; BM_LoadStoreAtStart counts the setups it reads back.
    SettingsStore settings(defaults);
    (void)settings.saveDefaultSettings(AppSettings::factoryDefault());
    (void)settings.savePitchBendDisplayRange(PitchBendDisplayRange::semitones12);
    (void)settings.savePitchBendMeterDisplayRange(PitchBendDisplayRange::semitones2);
    (void)settings.saveWatchedCCNumbers(std::vector<std::int64_t>{1, 2, 7, 11, 16, 17, 64, 74});
    (void)settings.saveChannelLabels({{1, "Bass"}, {2, "Keys"}});
    (void)settings.saveChannelVisibility(AppSettings::factoryDefault().channelFilters());
    (void)SetupStore(defaults).saveUserSetups(setups);
}

// Where /dev/shm is not a directory, as on systems other than Linux, the in-memory case falls back
// to the temporary folder, and its figures then include the disk after all.
std::filesystem::path baseFolder(bool inMemory) {
    return inMemory && std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                  : std::filesystem::temp_directory_path();
}

// Times only the save: the store is filled before the loop, so the timed saves replace setups that
// are already there, beside the other keys. A result that tests true means the write failed.
void BM_SaveUserSetups100(benchmark::State& state) {
    Folder folder(baseFolder(state.range(0) != 0));
    JsonFileUserDefaults defaults(folder.file());
    const auto setups = hundredSetups();
    fillStore(defaults, setups);
    SetupStore store(defaults);
    for (auto _ : state) {
        if (store.saveUserSetups(setups)) state.SkipWithError("write failed");
    }
}
// Argument 0 runs in the temporary folder and 1 in /dev/shm. Real time is used because CPU time
// would leave out the wait for the disk.
BENCHMARK(BM_SaveUserSetups100)->ArgName("inMemory")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadStoreAtStart(benchmark::State& state) {
    Folder folder(baseFolder(false));
    {
        // The writing object lives in a block of its own, so it is gone before the loop opens the
        // file for the first time.
        JsonFileUserDefaults defaults(folder.file());
        fillStore(defaults, hundredSetups());
    }
    for (auto _ : state) {
        // Made anew in each iteration so that opening the file is part of the time, as it is at
        // start. One object shared by the iterations would leave that out.
        JsonFileUserDefaults defaults(folder.file());
        SettingsStore settings(defaults);
        benchmark::DoNotOptimize(settings.loadPitchBendDisplayRange());
        benchmark::DoNotOptimize(settings.loadPitchBendMeterDisplayRange());
        benchmark::DoNotOptimize(settings.loadWatchedCCNumbers());
        benchmark::DoNotOptimize(settings.loadWatchedCCLabelStyle());
        benchmark::DoNotOptimize(settings.loadChannelLabels());
        benchmark::DoNotOptimize(settings.loadChannelVisibility());
        benchmark::DoNotOptimize(settings.loadDefaultSettings());
        const auto setups = SetupStore(defaults).loadUserSetups();
        if (setups.size() != 100) state.SkipWithError("setups lost");
    }
}
BENCHMARK(BM_LoadStoreAtStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// A defaults file of many object-valued entries ({"key 1":{"a":1},…}), state.range(0) entries:
// loading it must stay linear in its size (40,000 entries are about 1 MB).
void BM_LoadWideDefaultsFile(benchmark::State& state) {
    Folder folder(baseFolder(true));
    {
        std::string text = "{";
        // The comma goes before each entry but the first, so none trails. Two entries give
        // {"Torvane.entry.0":{"a":1},"Torvane.entry.1":{"a":1}}, which is 53 bytes.
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            if (i > 0) text += ',';
            text += "\"Torvane.entry." + std::to_string(i) + "\":{\"a\":1}";
        }
        text += '}';
        // The text is written straight to the file, without a defaults object, so preparing the
        // wide file does not depend on how the class stores values.
        if (writeFileAtomically(folder.file(), text)) state.SkipWithError("write failed");
        state.counters["bytes"] = static_cast<double>(text.size());
    }
    for (auto _ : state) {
        JsonFileUserDefaults defaults(folder.file());
        // A file that could not be read would give a time for something other than loading it, so
        // the run is marked as failed.
        if (defaults.foundUnreadableFile()) state.SkipWithError("file unreadable");
        benchmark::DoNotOptimize(defaults.contains("Torvane.entry.0"));
    }
}
// The second size is ten times the first, so linear loading shows as roughly ten times the time,
// and quadratic loading would show as about a hundred times.
BENCHMARK(BM_LoadWideDefaultsFile)->Arg(40'000)->Arg(400'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace torvane
