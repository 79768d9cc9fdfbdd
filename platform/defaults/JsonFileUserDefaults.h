#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/defaults/UserDefaults.h"
#include "platform/time/WallClock.h"

namespace torvane {

// User defaults kept in one JSON file (see DefaultsJson.h for the form of each value). The
// file is read once, when the object is made, and rewritten atomically after every change.
//
// Nothing in the file is lost silently: an entry whose JSON is not a value of ours is kept as
// it is and written back (it reads as missing); a file that cannot be read or parsed is
// renamed to "<name>.unreadable-<UTC time>" before the first write, and the store starts
// empty. If that rename fails, the write fails too and the file stays where it is.
class JsonFileUserDefaults final : public UserDefaults {
public:
    // $XDG_CONFIG_HOME/Torvane/defaults.json, else ~/.config/Torvane/defaults.json.
    static std::filesystem::path defaultPath();

    explicit JsonFileUserDefaults(std::filesystem::path file,
                                  const WallClock& clock = SystemWallClock::shared());

    const DefaultsValue* find(std::string_view key) const override;
    std::optional<IoError> set(std::string_view key, DefaultsValue value) override;
    std::optional<IoError> remove(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }
    // True when the file existed at start but could not be read; it is set aside on the first write.
    bool foundUnreadableFile() const { return foundUnreadableFile_; }
    // Where the unreadable file was moved, once it has been.
    const std::optional<std::filesystem::path>& setAsideFile() const { return setAsideFile_; }

private:
    void load();
    std::optional<IoError> setAsideUnreadableFile();
    std::optional<IoError> save();

    std::filesystem::path file_;
    const WallClock& clock_;
    DefaultsValue::Dictionary values_;
    // The JSON text of every entry of the file, ours and foreign ones, kept up to date with each
    // change so that a write only encodes the value that changed.
    std::map<std::string, std::string, std::less<>> encoded_;
    bool foundUnreadableFile_ = false;
    bool setAsidePending_ = false;
    std::optional<std::filesystem::path> setAsideFile_;
};

} // namespace torvane
