// The window tests' one application object, which counts the help commands that reach it.
#pragma once

#include "dialog_expectations.h"

HelpCountingApp& TheTestApp();
