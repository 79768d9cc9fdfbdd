#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/IoError.h"

namespace torvane {

// Replaces the file at `path` with `contents` so that readers see either the old file or the
// whole new one: the bytes go to a temporary file in the same folder, are flushed to disk, and
// the temporary file is renamed over the target; the folder is synced afterwards. On failure
// the old file is untouched, the temporary file is removed and the error, naming `path`, is
// returned. Once the rename is done the write has succeeded: a folder that cannot be synced then
// goes to `folderNotSynced` (when given), not into the result.
// A new file is private to the user (0600), or, for a document the user saves, readable as any
// file they make (0666 less their umask); a replaced file keeps its mode. When `path` is a
// symbolic link, the file it finally names is replaced and the link stays; a link to nothing is an
// error.
enum class NewFileAccess { ownerOnly, document };
[[nodiscard]] std::optional<IoError> writeFileAtomically(
    const std::filesystem::path& path, std::string_view contents, NewFileAccess access = NewFileAccess::ownerOnly,
    const std::function<void(const IoError&)>& folderNotSynced = {});

// The whole file, or the error that reading it gave (errno ENOENT when it does not exist).
struct FileReadResult {
    std::optional<std::string> contents;
    std::optional<IoError> error;
};
FileReadResult readWholeFile(const std::filesystem::path& path);

// Creates the folder and its missing parents (mode 0700 for the ones it creates).
[[nodiscard]] std::optional<IoError> createFolders(const std::filesystem::path& folder);

// Renames `from` to `to`, failing instead of replacing when `to` already exists.
[[nodiscard]] std::optional<IoError> renameWithoutReplacing(const std::filesystem::path& from,
                                                            const std::filesystem::path& to);

} // namespace torvane
