// The class library that the program's dialogs and application are written against: command
// tables, windows and dialogs, field exchange, strings, menus, painting and the application
// object. It includes no toolkit; the window system is a backend beneath it (backend.h).
#pragma once

#include "application.h"
#include "data_exchange.h"
#include "message_map.h"
#include "paint.h"
#include "strings_and_menus.h"
#include "types.h"
#include "window.h"
