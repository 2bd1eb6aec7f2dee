// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsCommand.h"

int main(int argc, char* argv[]) {
    // The value returned here becomes the exit status of the process.
    return plimtok::runResultsCommand(argc, argv);
}
