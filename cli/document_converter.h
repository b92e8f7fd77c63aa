// Documents that LibreOffice converts (PDF, DOCX, ODT): each is rendered as RTF into a private
// folder and converted there by soffice --headless --convert-to, many in one run when a batch
// has them. LibreOffice is started without a shell, with a user profile of its own, so that
// conversions running side by side do not share one.
#pragma once

#include <string>
#include <vector>

#include "cli/output_format.h"
#include "platform/exception.h"

namespace zortf {

// A conversion that LibreOffice did not carry out.
class EDocumentConversionError : public Exception {
 public:
  using Exception::Exception;
};

// The LibreOffice program: the one ZORTF_SOFFICE names, else soffice, looked up on PATH. Raises
// EUsageError "writing PDF needs LibreOffice (soffice), which is not installed" (with the
// format's name) when it is not there.
std::string FindSoffice(const TOutputFormat& format);

// One document's conversion: the converted file, or why there is none.
struct TConverted {
  std::string file;
  std::string error;
};

class TDocumentConverter {
 public:
  // Creates the private folder (under TMPDIR) that holds the profile, the RTF files and the
  // converted documents. Raises EDocumentConversionError when it cannot.
  TDocumentConverter(std::string soffice, const TOutputFormat& format);
  // Removes the private folder with everything in it.
  ~TDocumentConverter();
  TDocumentConverter(const TDocumentConverter&) = delete;
  TDocumentConverter& operator=(const TDocumentConverter&) = delete;

  // A new name in the private folder for a document's RTF, which the caller writes.
  std::string NewRtfFile();
  // Converts `rtfFiles` (named by NewRtfFile) in one run of LibreOffice. When a run of several
  // leaves documents unconverted, the first of them is converted again in a run of its own, and
  // the others together again, so that a document that LibreOffice cannot read, or that ends it,
  // costs the others nothing and its error is its own.
  // Returns one outcome per file, in their order. The converted files lie in the private folder
  // until the next Convert; the RTF files are gone. Raises EDocumentConversionError when LibreOffice cannot
  // be started.
  std::vector<TConverted> Convert(const std::vector<std::string>& rtfFiles);
  // Converts one document and returns the converted file, as Convert; raises EDocumentConversionError with
  // the error of its conversion.
  std::string ConvertOne(const std::string& rtfFile);

 private:
  // One run of LibreOffice over `rtfFiles`, its standard error into `log`; returns how it ended,
  // as waitpid reports it.
  int RunSoffice(const std::vector<std::string>& rtfFiles, const std::string& log) const;
  // The file LibreOffice writes for `rtfFile`.
  std::string ConvertedFile(const std::string& rtfFile) const;
  // The error of a document that a run ending with `status` did not convert.
  std::string Failure(const std::string& log, int status) const;

  std::string soffice_;
  const TOutputFormat& format_;
  std::string folder_;  // the private folder
  size_t named_ = 0;    // the RTF files named so far
};

}  // namespace zortf
