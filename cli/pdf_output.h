// PDF output: the document is rendered as RTF into a private folder and converted there by
// LibreOffice (soffice --headless --convert-to pdf), started without a shell, with a user profile
// of its own so that conversions running side by side do not share one.
#pragma once

#include <string>

#include "platform/exception.h"

namespace zortf {

// A conversion that LibreOffice did not carry out.
class EPdfError : public Exception {
 public:
  using Exception::Exception;
};

// Whether the output file is to be a PDF document: its name ends in ".pdf" (any case).
bool IsPdfName(const std::string& output);

// The LibreOffice program: the one ZORTF_SOFFICE names, else soffice, looked up on PATH. Raises
// EUsageError "writing PDF needs LibreOffice (soffice), which is not installed" when it is not
// there.
std::string FindSoffice();

class TPdfConverter {
 public:
  // Creates the private folder (under TMPDIR) that holds the profile and the documents while
  // they are converted. Raises EPdfError when it cannot.
  explicit TPdfConverter(std::string soffice);
  // Removes the private folder with everything in it.
  ~TPdfConverter();
  TPdfConverter(const TPdfConverter&) = delete;
  TPdfConverter& operator=(const TPdfConverter&) = delete;

  // The file the report writes its RTF into.
  const std::string& RtfFile() const { return rtf_; }
  // Converts RtfFile() and returns the PDF document's file in the private folder, which lives
  // until the next conversion; the RTF file is gone afterwards. Raises EPdfError when LibreOffice
  // fails or writes no PDF.
  std::string Convert();

 private:
  std::string soffice_;
  std::string folder_;  // the private folder
  std::string rtf_;
};

}  // namespace zortf
