// zortf batch: one document per row of the --each query, each named by the -o pattern and made
// with the row's columns bound as named parameters of the other queries. Workers (threads) take
// the rows one at a time; each has its own database connection, which keeps the prepared queries
// from one document to the next, and each document its own component and datasets, so that they
// share nothing but the list of rows and the output folder. A worker renders the documents that
// LibreOffice converts into a converter of its own and converts them a block at a time. With
// --shard K/N, the run makes only the rows of part K.
#pragma once

#include "cli/command_line.h"

namespace zortf {

// Makes every document. A document that fails is reported on standard error with its name, the
// others are still written; a summary line ends the run on standard output. Returns 0 when every
// document was written, 1 otherwise. Raises EUsageError or EDataSourceError for what stops the
// batch before any document is made (the pattern, the --each query, a missing folder or
// LibreOffice for converted output).
int RunBatch(const TCommandLine& cl);

}  // namespace zortf
