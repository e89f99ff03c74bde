// Control identifiers of the calculator's eight value fields. They name a field in the exchange
// table and a control in the dialog template alike, so both read them from here.
#pragma once

inline constexpr int IDC_PARAM = 1000;
inline constexpr int IDC_MIN_VALUE = 1001;
inline constexpr int IDC_MAX_VALUE = 1002;
inline constexpr int IDC_DURATION = 1003;
inline constexpr int IDC_DPS_MIN = 1004;
inline constexpr int IDC_DPS_MAX = 1005;
inline constexpr int IDC_DAMAGE_MIN = 1006;
inline constexpr int IDC_DAMAGE_MAX = 1007;
