/*
 * Loads the file once into two maps: the decoded values that find reads, and the JSON text of each
 * entry that save writes. A change updates both maps and then rewrites the whole file from the
 * texts. An entry that cannot be decoded lives only in the text map, so it survives rewrites while
 * find reports it missing. A file that could not be read as a whole is renamed before the first
 * write replaces it.
 */
#include "platform/defaults/JsonFileUserDefaults.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <unistd.h>

#include "platform/defaults/BoundedJsonParse.h"
#include "platform/defaults/DefaultsJson.h"
#include "platform/io/AtomicFile.h"

namespace torvane {
namespace {

// Compact JSON; texts that are not valid UTF-8 get replacement characters rather than failing.
std::string jsonText(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// An empty HOME counts as unset; the user database comes next, then /tmp.
std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/tmp";
}

// "20260314T051208Z"
std::string utcStamp(WallTime time) {
    // floor rounds times before 1970 down as well: -0.5 becomes -1, where a plain cast would give
    // 0.
    const std::time_t seconds = static_cast<std::time_t>(std::floor(time.unixSeconds()));
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

} // namespace

std::filesystem::path JsonFileUserDefaults::defaultPath() {
    // XDG: a relative XDG_CONFIG_HOME is ignored.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path base = configHome != nullptr && configHome[0] == '/'
                                           ? std::filesystem::path(configHome)
                                           : homeFolder() / ".config";
    return base / "Torvane" / "defaults.json";
}

JsonFileUserDefaults::JsonFileUserDefaults(std::filesystem::path file, const WallClock& clock)
    : file_(std::move(file)), clock_(clock) {
    load();
}

void JsonFileUserDefaults::load() {
    const FileReadResult read = readWholeFile(file_);
    if (!read.contents) {
        // A missing file is the normal first start, not an unreadable one, so nothing is set aside
        // for it.
        foundUnreadableFile_ = read.error && read.error->errorNumber != ENOENT;
        setAsidePending_ = foundUnreadableFile_;
        return;
    }
    const auto root = parseBoundedJson<nlohmann::json>(*read.contents);
    if (!root.is_object()) {
        foundUnreadableFile_ = true;
        setAsidePending_ = true;
        return;
    }
    for (const auto& [key, json] : root.items()) {
        if (auto value = defaultsValueFromJson(json)) {
            // The text is encoded anew from the value, so a number spelled 1e2 in the file is
            // written back as 100.0.
            encoded_.emplace(key, defaultsValueToJsonText(*value));
            values_.emplace(key, std::move(*value));
        } else {
            encoded_.emplace(key, jsonText(json));
        }
    }
}

const DefaultsValue* JsonFileUserDefaults::find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

std::optional<IoError> JsonFileUserDefaults::set(std::string_view key, DefaultsValue value) {
    // The text must be made before the next line moves the value away. Both maps keep the change
    // when saving fails, so the next successful save stores it too.
    encoded_.insert_or_assign(std::string(key), defaultsValueToJsonText(value));
    values_.insert_or_assign(std::string(key), std::move(value));
    return save();
}

std::optional<IoError> JsonFileUserDefaults::remove(std::string_view key) {
    // The maps are searched separately because an undecodable entry is in this one only; it is
    // removed as well, though find never showed it.
    if (const auto found = encoded_.find(key); found != encoded_.end()) encoded_.erase(found);
    if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
    return save();
}

std::optional<IoError> JsonFileUserDefaults::setAsideUnreadableFile() {
    const std::string base = file_.filename().string() + ".unreadable-" + utcStamp(clock_.now());
    for (int attempt = 1;; ++attempt) {
        // The first try uses the plain stamped name, later ones add "-2", "-3" and so on, for
        // names already taken within the same second.
        const std::filesystem::path target =
            file_.parent_path() / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
        const std::optional<IoError> error = renameWithoutReplacing(file_, target);
        if (!error) {
            setAsideFile_ = target;
            return std::nullopt;
        }
        if (error->errorNumber == ENOENT) return std::nullopt;  // already gone: nothing to keep
        // Only a taken name is worth another try; any other error, or the hundredth taken name,
        // goes back to the caller.
        if (error->errorNumber != EEXIST || attempt == 100) return error;
    }
}

std::optional<IoError> JsonFileUserDefaults::save() {
    // The flag is cleared only after the file has been dealt with. A failed rename returns before
    // anything is written, and the next change tries it again.
    if (setAsidePending_) {
        if (auto error = setAsideUnreadableFile()) return error;
        setAsidePending_ = false;
    }
    // One entry per line, in key order.
    std::size_t size = 4;
    // The 4 covers the opening brace and the closing "\n}\n". Separators, quotes and colon take up
    // to 8 of the 16, leaving some room for escapes in the key; this is only a reservation, so
    // longer keys still fit.
    for (const auto& [key, text] : encoded_) size += key.size() + text.size() + 16;
    std::string contents;
    contents.reserve(size);
    contents += "{";
    for (const auto& [key, text] : encoded_) {
        // A size of 1 means only the brace is there, so the first entry gets no comma.
        contents += contents.size() == 1 ? "\n  " : ",\n  ";
        contents += jsonText(key);
        contents += ": ";
        contents += text;
    }
    contents += "\n}\n";
    // The folder may not exist before the first save, and the file cannot be written without it.
    if (auto error = createFolders(file_.parent_path())) return error;
    return writeFileAtomically(file_, contents);
}

} // namespace torvane
