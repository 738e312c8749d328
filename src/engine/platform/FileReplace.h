#pragma once
// Replacing a file so that a crash, a power cut or a second process saving at the same moment
// leaves the old file or the new one whole, and setting an unreadable file aside without ever
// replacing an earlier copy.
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Writes bytes to a temporary file of its own beside path, flushes it to the disk, renames it
// over path and flushes the folder, so the rename itself survives a power cut. On failure the
// old file is left as it was, the temporary file is removed and error says why.
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// Removes the temporary files ("<name>.tmp.<pid>.<n>") that saves of processes no longer running
// left in folder when they were killed mid-write. A live process's files (this one's included)
// are kept, and so is anything else. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder);

// Moves the file at path to the first free name of "<path>.damaged", "<path>.damaged.1", ...
// Never replaces an existing copy, however many there are. Returns the new name, or an empty
// string (with error set) when the file cannot be moved.
std::string MoveAside(const std::string& path, std::string& error);

}  // namespace engine
