# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The fuzz targets, for test.sh and the fuzz scripts to build and run.
fuzz_targets=(RatingReaderFuzzer RatingRoundTripFuzzer LevelEntryFuzzer BmpDecoderFuzzer UploadFuzzer)
