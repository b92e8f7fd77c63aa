// A readable listing of a command stream, one record per line, for tests and debugging.
#pragma once

#include <string>

#include "program/command_stream.h"

namespace zortf {

// One line per record: "<stream position> <kind> pnt=<template position>", the payload, and the
// trailer as back=, e.g.
//   0 start pnt=1 back=0
//   16 text pnt=25 back=16
//   32 operand(0) pnt=31 stestf="\\Total\\" alias="" field="Total" sout="" fmt=0/18/2 ...
// A kind the table does not know shows as kind(<id>); a record cut short ends the listing with
// <truncated>. Reads with a reader of its own: the stream's reader does not move.
std::string CmListing(const TZoCommandStream& stream);

}  // namespace zortf
