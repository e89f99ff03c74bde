// The class library that the program's dialogs and application are written against: command
// tables, windows and dialogs, field exchange, strings, menus, painting and the application
// object. It includes no toolkit; the window system is a backend beneath it (the seam,
// platform/seam/seam.h).
#pragma once

#include "platform/application.h"
#include "platform/data_exchange.h"
#include "platform/message_map.h"
#include "platform/paint.h"
#include "platform/strings_and_menus.h"
#include "platform/types.h"
#include "platform/window.h"
