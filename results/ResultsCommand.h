// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace plimtok {

// plimtok-results [--tsv] [FILE]: the results window, or with --tsv the
// results as tab-separated values on standard output. Returns the exit code.
int runResultsCommand(int argc, char* argv[]);

} // namespace plimtok
