// Files and folders: existence, size, deletion, the temporary directory and unique temporary files.
// File names are UTF-8 on this system.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/stream.h"
#include "platform/ustring.h"

namespace zortf {

// A regular file (devices and folders are not files).
bool FileExists(const String& fileName);
bool DirectoryExists(const String& directory);
// The size of an existing file, or -1 when it cannot be looked up.
int64_t FileSize(const String& fileName);
bool DeleteFile(const String& fileName);
// The file a relative fileName means for a document read from documentFile: the one in the
// current folder when it is there, else the one beside documentFile when that is there, else
// fileName as given. An absolute name, or no documentFile, is taken as given.
String FileBesideDocument(const String& fileName, const String& documentFile);

// The temporary directory ($TMPDIR, else /tmp), ending in '/'.
String TempDirectory();
// Creates a new, empty file with a unique name in the temporary directory, named with the first
// three characters of prefix, and returns its full name. Raises EFCreateError when it cannot.
String CreateUniqueTempFile(const String& prefix);
// The same file, left open for reading and writing, so that nothing can take its name between
// its creation and its use. The caller owns the stream.
std::unique_ptr<TFileStream> CreateUniqueTempStream(const String& prefix);

}  // namespace zortf
