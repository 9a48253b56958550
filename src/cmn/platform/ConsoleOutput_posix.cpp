/*
 * Empty because POSIX streams make no distinction between text and binary.
 */
#include "cmn/platform/ConsoleOutput.h"

void PrepareStandardOutput() {}
