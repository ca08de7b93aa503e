#pragma once
// Replacing a file as a whole: readers see the old file or the new one,
// never a part.

#include <functional>
#include <string>
#include <string_view>

#include "base/byte_sink.h"
#include "base/exception.h"

namespace lumivex {

// "Cannot create file " + path.
class EFileError : public Exception {
 public:
  using Exception::Exception;
};

// Writes `bytes` to a new temporary file in the target's folder, flushes it
// to disk and renames it over the target. The target is the file `path` leads
// to: a symbolic link stays and the file it points to is replaced. An existing
// target keeps its permission bits; one the user may not write (checked with
// the user's own rights) is refused. On any failure the file at `path` stays
// as it was, no temporary file remains, and EFileError("Cannot create file " +
// path) is raised; when the file size limit was reached, "Cannot create file
// " + path + ": the file size limit was reached".
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// The same for bytes made in pieces: `produce` hands them to its sink in
// order, so that they need not be held at once. An exception from `produce`
// passes through after the temporary file is removed.
void WriteFileAtomically(const std::string& path,
                         const std::function<void(const ByteSink&)>& produce);

// Makes SIGHUP, SIGINT, SIGPIPE and SIGTERM remove the temporary files being
// written before they end the process as they would have (the files they
// were to replace stay as they were), and makes a write past the file size
// limit (RLIMIT_FSIZE) fail with "Cannot create file PATH: the file size limit
// was reached" instead of SIGXFSZ ending the process. A signal ignored when
// this is called stays ignored. Nothing on Windows. Call once, early in main.
void RemoveTemporaryFilesOnSignals();

}  // namespace lumivex
