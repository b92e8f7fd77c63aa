// The platform's exception classes. Every error of the engine is one of these, carrying a UTF-16
// message; what() gives the same message in UTF-8.
#pragma once

#include <exception>
#include <string>

#include "platform/ustring.h"

namespace zortf {

class Exception : public std::exception {
 public:
  explicit Exception(String message);
  const String& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  String message_;
  std::string utf8_;
};

// A text that is not a number, a date or an integer; out-of-range date parts.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A value read as a type it cannot be (a field that is not a blob read as one).
class EInvalidCast : public Exception {
 public:
  using Exception::Exception;
};

// Floating-point faults: an operation without a result (the logarithm of a negative number,
// "Invalid floating point operation"), a division by zero ("Floating point division by zero"), a
// result beyond the range of Extended ("Floating point overflow").
class EMathError : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError(u"Invalid floating point operation") {}
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError(u"Floating point division by zero") {}
};
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError(u"Floating point overflow") {}
};

// Failures of streams and files.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
// A write to a file keeps, beside its message, the system's reason and the file's name, so that a
// tool can say what failed and where.
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
  EWriteError(String message, int systemError, String fileName)
      : EStreamError(std::move(message)), systemError_(systemError), fileName_(std::move(fileName)) {}
  // The errno value of the failed write; 0 when the stream is no file.
  int SystemError() const noexcept { return systemError_; }
  const String& FileName() const noexcept { return fileName_; }

 private:
  int systemError_ = 0;
  String fileName_;
};

// Dataset misuse: a field name that does not exist, a move on a closed dataset.
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};

// A list index out of range.
class EListError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace zortf
