#include "platform/exception.h"

#include <utility>

namespace zortf {

Exception::Exception(String message) : message_(std::move(message)), utf8_(StringToUtf8(message_)) {}

}  // namespace zortf
