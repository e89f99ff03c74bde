// Identifiers of the program's resources and of the calculator's buttons, beside those of its
// value fields (which the exchange table shares).
#pragma once

#include "core/control_ids.h"
#include "res/resource_format.h"

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_QUELMIRE_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;

inline constexpr int IDC_HELP_BUTTON = 3;
inline constexpr int IDC_EVALUATE_DAMAGES = 1008;
inline constexpr int IDC_EVALUATE_PARAMETERS = 1009;
