// Control identifiers of the calculator's eight value fields. They name a field in the exchange
// table and a control in the dialog template alike, so both read them from here. Beside them, the
// identifiers every dialog's OK and Cancel buttons have, which are also the results a dialog ends
// with.
#pragma once

// windows.h defines the same two as macros of the same values; where it came first, they stand.
#ifndef IDOK
inline constexpr int IDOK = 1;
#endif
#ifndef IDCANCEL
inline constexpr int IDCANCEL = 2;
#endif

inline constexpr int IDC_PARAM = 1000;
inline constexpr int IDC_MIN_VALUE = 1001;
inline constexpr int IDC_MAX_VALUE = 1002;
inline constexpr int IDC_DURATION = 1003;
inline constexpr int IDC_DPS_MIN = 1004;
inline constexpr int IDC_DPS_MAX = 1005;
inline constexpr int IDC_DAMAGE_MIN = 1006;
inline constexpr int IDC_DAMAGE_MAX = 1007;
