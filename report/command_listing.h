// A readable listing of a compiled command stream, one record per line, for tests and debugging.
#pragma once

#include <string>

namespace zortf {

class TZoBaseReport;

// One line per record: "<stream position> <kind> pnt=<template position>" and the payload, e.g.
//   0 start pnt=1
//   16 text pnt=25
//   32 operand(0) pnt=31 stestf="\\Total\\" alias="" field="Total" sout="" fmt=0/18/2 ...
// Reads the stream's bytes without moving it.
std::string CmListing(const TZoBaseReport& report);

}  // namespace zortf
