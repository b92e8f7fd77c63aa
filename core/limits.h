// The limits of a run: each one a setting of the component with a generous default, so that a
// broken or hostile template, fragment or picture ends the run with a message that names the limit
// and its setting instead of exhausting memory, the stack or time.
#pragma once

#include <cstdint>

#include "platform/exception.h"
#include "platform/graphic.h"

namespace zortf {

struct TZoLimits {
  // The template's size in bytes, from a file or a buffer.
  int64_t MaxTemplateSize = int64_t{256} << 20;
  // Blocks (SCAN, IF, ELSIF, ELSE) open inside one another.
  int64_t MaxBlockDepth = 1000;
  // Function calls nested in the arguments of one another in one tag.
  int64_t MaxCallDepth = 1000;
  // The repetitions of one while-scan in one pass through it.
  int64_t MaxWhileScanRepetitions = 10'000'000;
  // Pictures: the longest side and the number of pixels, checked before the pixels are allocated;
  // never beyond the platform's own ceilings.
  int64_t MaxPictureSide = kMaxPictureSide;
  int64_t MaxPicturePixels = kMaxPicturePixels;
  // An RTF fragment (FRTF, a memo field, a function's RTF) in bytes.
  int64_t MaxFragmentSize = int64_t{64} << 20;
  // STR's width and decimals.
  int64_t MaxStrWidth = 1'000'000;
  // The document's size in bytes as the replay writes it, before the final copy puts the header
  // tables in front: a template whose blocks repeat without end stops here, not at a full disk.
  int64_t MaxOutputSize = int64_t{1} << 30;
  // The records of the command stream that one run replays (each text run, tag and block step is
  // one): blocks repeating inside one another without writing much stop here, not after days. Ten
  // million records of a dataset with twenty fields in a table row replay some 420 million.
  int64_t MaxReplayedRecords = 1'000'000'000;
};

// A run went beyond one of its limits.
class ELimitExceeded : public Exception {
 public:
  using Exception::Exception;
};

// Raises ELimitExceeded "<what>: beyond the limit of <limit> (setting <setting>)".
[[noreturn]] void RaiseLimit(const String& what, int64_t limit, const char16_t* setting);

}  // namespace zortf
